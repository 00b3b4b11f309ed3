/*
 * Turns player progress into a countdown panel for the next episode. The observer callbacks change
 * m_vm, m_visible and the two per-video flags, and rebuild() brings the child widgets, the
 * position and the real visibility into line with them. Progress and seek events pass through
 * withSetting() first and change nothing while auto-play is switched off. The switch at the end of
 * a video is not started here: cancel() hides the panel and leaves a flag on the video manager,
 * while playNow() dispatches a switch of its own.
 */
#include "pelk_video_paly/biz/episode/widgets/episode_auto_play_alert.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "pelk_video_paly/biz/episode/episode_stat.h"
#include "pelk_video_paly/biz/episode/select_episode.h"
#include "pelk_video_paly/biz/episode/widgets/episode_detail_text.h"
#include "pelk_video_paly/biz/episode/widgets/episode_info_view.h"
#include "pelk_video_paly/component/clamped_text.h"
#include "pelk_video_paly/component/frosted_glass.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/window_service.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {
namespace {

constexpr double kRadius = 12;
constexpr QSize kButtonSize{68, 30};
constexpr int kButtonGap = 16;
constexpr double kButtonRadius = 6;
constexpr double kButtonPoints = 12;
constexpr double kCountdownPoints = 14;
// The width the panel's centring leaves out, and the least distance from the left.
constexpr int kCentringWidth = 846;
constexpr double kMinLeft = 20;
// Width the open side panel takes from the window, without and with its sub-panel; showOrHide()
// subtracts one of the two before centring.
constexpr int kPanelWidth = 354;
constexpr int kPanelWithSubPanelWidth = 709;

// A frosted 68 × 30 box with a white veil and a centred label; the whole box taps.
class AlertButton : public QWidget {
public:
    AlertButton(QString label, int veilAlpha, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_label(std::move(label)), m_veil(255, 255, 255, veilAlpha) {
        setFixedSize(kButtonSize);
        setCursor(Qt::PointingHandCursor);
        auto* taps = new toolkit::TapRecognizer(this);
        taps->onTap([tap = std::move(onTap)](QPoint) { tap(); });
    }
    QString label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), kButtonRadius, kButtonRadius);
        // The glass colour goes down first and the white veil over it. The veil alone tells the
        // buttons apart: alpha 38 is about 15 % white for cancel, 102 is 40 % for play.
        QColor glass = QColor::fromRgba(FrostedGlass::kFill);
        glass.setAlphaF(FrostedGlass::kFillOpacity);
        painter.fillPath(box, glass);
        painter.fillPath(box, m_veil);
        painter.setPen(Qt::white);
        painter.setFont(textFont(kButtonPoints));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_label);
    }

private:
    QString m_label;
    QColor m_veil;
};

}  // namespace

// Episodes are compared by fid alone, so a changed name or size still counts as equal, and having
// no episode equals having one with an empty fid.
bool EpisodeAutoPlayAlert::ViewModel::operator==(const ViewModel& other) const {
    const auto fid = [](const ViewModel& vm) { return vm.next ? vm.next->fid : std::string(); };
    return sec == other.sec && left == other.left && fid(*this) == fid(other);
}

std::string EpisodeAutoPlayAlert::ViewModel::toString() const {
    return "sec:" + std::to_string(sec) + " fid:" + (next ? next->fid : std::string());
}

EpisodeAutoPlayAlert::EpisodeAutoPlayAlert(QWidget* parent)
    : QWidget(parent),
      m_countdown(new ClampedText(textFont(kCountdownPoints), Qt::white, 2, this)),
      m_cancel(new AlertButton(
          QString::fromUtf8("取消"), 38, [this] { cancel(); }, this)),
      m_play(new AlertButton(
          QString::fromUtf8("立即播放"), 102, [this] { playNow(); }, this)) {
    auto* glass = new FrostedGlass(kRadius, this);
    glass->setGeometry(0, 0, kWidth, kHeight);
    // The glass is created after the text and the buttons, which would put it on top of them;
    // lowering it makes it the background.
    glass->lower();
    setFixedSize(kWidth, kHeight);
    // The row starts at 137 - 12 - 30 = 95. Play stands at x = 397 - 12 - 68 = 317, cancel at 317
    // - 16 - 68 = 233, and the text fills the space from 12 up to 233.
    const int rowTop = kHeight - kPadding - kButtonSize.height();
    m_play->move(kWidth - kPadding - kButtonSize.width(), rowTop);
    m_cancel->move(m_play->x() - kButtonGap - kButtonSize.width(), rowTop);
    const int textHeight = m_countdown->maxHeight();
    m_countdown->setGeometry(kPadding, rowTop + (kButtonSize.height() - textHeight) / 2,
                             m_cancel->x() - kPadding, textHeight);
    // An explicit hide keeps Qt from showing the panel together with its parent.
    QWidget::setVisible(false);
    auto& manager = videoManager();
    manager.addObserver(this);
    windowService().addObserver(this);
    // The next file may have been announced before this panel began observing, so the current
    // value is fetched once by hand.
    onNextPlayVideoChange(manager.nextFile);
    // The empty callback only starts loading the settings, so that later events are likely to find
    // them cached.
    withSetting([](const VideoUserSetting&) {});
}

EpisodeAutoPlayAlert::~EpisodeAutoPlayAlert() {
    videoManager().removeObserver(this);
    windowService().removeObserver(this);
}

// Once m_setting is filled it is used without another fetch. Until then each call starts its own
// load and `then` runs later; if the load brings no settings, `then` is dropped and the next call
// tries again.
void EpisodeAutoPlayAlert::withSetting(std::function<void(const VideoUserSetting&)> then) {
    if (m_setting) {
        then(*m_setting);
        return;
    }
    auto* manager = videoManager().settingManager.get();
    if (!manager) {
        // Before the launch nothing is stored: the defaults hold.
        then(VideoUserSetting{});
        return;
    }
    toolkit::detachInvoke(std::make_shared<std::function<toolkit::Task<void>()>>(
        [self = QPointer<EpisodeAutoPlayAlert>(this), manager,
         then = std::move(then)]() -> toolkit::Task<void> {
            auto setting = co_await manager->setting();
            // The callbacks hold a raw `this`, so after the wait they may run only if the panel
            // still exists.
            if (!self) co_return;
            self->m_setting = setting;
            if (setting) then(*setting);
        }));
}

QString EpisodeAutoPlayAlert::countdownText() const {
    return QString::fromUtf8("视频将在 ") + QString::number(m_vm.sec) + QString::fromUtf8(" 秒后播放");
}

void EpisodeAutoPlayAlert::placeIn(const QRect& videoArea) {
    m_area = videoArea;
    rebuild();
}

void EpisodeAutoPlayAlert::onDidUpdateProgress(std::int64_t position, std::int64_t duration) {
    withSetting([this, position, duration](const VideoUserSetting& setting) {
        if (!setting.enableAutoPlayNextSeries || !m_vm.next || m_cancelled) return;
        // Both times are milliseconds and are cut to whole seconds before subtracting: 60500 and
        // 55900 give 60 - 55 = 5, although 4.6 seconds remain. A position past the end gives a
        // negative value and hides the panel.
        const std::int64_t left = duration / 1000 - position / 1000;
        if (left >= 0 && left <= kLeadSeconds) {
            // The flag holds until onWillPlayVideo(), so seeking in and out of the last seconds
            // reports one exposure per video.
            if (!m_exposed) {
                m_exposed = true;
                videoStat().report(EpisodeStat::exposureAutoPlayAlert());
            }
            // At the very end the last count stays until the video completes.
            if (left > 0) showOrHide(true, static_cast<int>(left));
            return;
        }
        showOrHide(false, kLeadSeconds);
    });
}

void EpisodeAutoPlayAlert::onWillSeekPos(int seconds, std::optional<SeekFrom>) {
    withSetting([this, seconds](const VideoUserSetting& setting) {
        if (!setting.enableAutoPlayNextSeries) return;
        // In a 100-second video a seek to 95 leaves 5 seconds and hides the panel; a seek to 96
        // leaves 4 and shows it if there is a next episode. The count itself changes with the next
        // progress event.
        m_visible =
            videoManager().durationInSeconds() - seconds > kSeekHideSeconds ? false : m_vm.next.has_value();
        rebuild();
    });
}

void EpisodeAutoPlayAlert::onWillPlayVideo(const MediaSource&, VideoFromType) {
    m_cancelled = false;
    m_exposed = false;
    showOrHide(false, kLeadSeconds);
}

void EpisodeAutoPlayAlert::onNextPlayVideoChange(const std::optional<toolkit::Json>& next) {
    // Shown at the next rebuild.
    m_vm.next = nextEpisodeOf(next);
}

// Progress with zero seconds left does not hide the panel, so this is what takes it down at the
// end.
void EpisodeAutoPlayAlert::onComplete() {
    m_visible = false;
    rebuild();
}

void EpisodeAutoPlayAlert::onWindowResized(bool isPip, QSize) {
    if (!isPip) rebuild();
}

void EpisodeAutoPlayAlert::cancel() {
    // Keeps further progress events from bringing the panel back until onWillPlayVideo() clears it
    // for the next video.
    m_cancelled = true;
    m_visible = false;
    videoManager().cancelNextAutoPlay = true;
    rebuild();
}

void EpisodeAutoPlayAlert::playNow() {
    videoStat().report(EpisodeStat::clickQuickSwitch());
    // The thunk gets its own copy of the entry, so the switch may replace m_vm.next while it is
    // still running.
    if (m_vm.next) toolkit::detach(store().dispatch(selectEpisode(*m_vm.next)));
}

void EpisodeAutoPlayAlert::showOrHide(bool visible, int seconds) {
    m_visible = visible;
    m_vm.sec = seconds;
    const auto& window = store().state().window;
    int panel = 0;
    if (window.style == WindowStyle::panel)
        panel = window.subPanelState == SubPanelState::none ? kPanelWidth : kPanelWithSubPanelWidth;
    // The left edge is worked out only here; other callers of rebuild() reuse the last one. A 1600
    // px window with a 354 px panel gives (1600 - 354 - 846) / 2 = 200, while a 1200 px one gives
    // 0 and is raised to 20.
    m_vm.left = std::max(kMinLeft, (windowService().width() - panel - kCentringWidth) / 2.0);
    rebuild();
}

void EpisodeAutoPlayAlert::rebuild() {
    const std::string fid = m_vm.next ? m_vm.next->fid : std::string();
    // Progress events come here repeatedly, so the episode view is remade only for another fid.
    // The second test covers an episode whose fid is empty and so equals the initial m_shownFid.
    if (fid != m_shownFid || (!m_info && m_vm.next)) {
        delete m_info;
        m_info = nullptr;
        m_shownFid = fid;
        if (m_vm.next) {
            m_info = new EpisodeInfoView(QString::fromStdString(m_vm.next->big_thumbnail),
                                         QString::fromStdString(m_vm.next->file_name),
                                         episodeDetailText(*m_vm.next), this);
            m_info->move(kPadding, kPadding);
            // Qt leaves a child hidden when it is added to a parent that is already visible, so it
            // has to be shown explicitly.
            m_info->show();
        }
    }
    // Without a next episode the panel holds nothing.
    for (QWidget* part : std::initializer_list<QWidget*>{m_countdown, m_cancel, m_play})
        part->setVisible(m_vm.next.has_value());
    m_countdown->setText(countdownText());
    // QRect::bottom() is one less than the real lower edge, hence the + 1: an area from 0 with
    // height 720 puts the top at 719 + 1 - 92 - 137 = 491.
    move(m_area.left() + static_cast<int>(m_vm.left), m_area.bottom() + 1 - kBottomMargin - kHeight);
    // Outside a video area (picture-in-picture) it never shows.
    setVisible(m_visible && !m_area.isEmpty());
}

}  // namespace pelk
