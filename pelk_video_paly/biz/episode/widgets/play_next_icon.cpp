/*
 * Shows a button for the next episode and keeps it in step with what the video manager announces.
 * The constructor and the observer callback both go through setNext(), which stores the episode,
 * sizes the button and has the popover remake its content; buildCard() supplies that content. A
 * tap asks the video manager for the switch, and painting, tapping and the card all depend on
 * m_next being set.
 */
#include "pelk_video_paly/biz/episode/widgets/play_next_icon.h"

#include <QPainter>

#include "pelk_video_paly/biz/episode/episode_stat.h"
#include "pelk_video_paly/biz/episode/widgets/episode_detail_text.h"
#include "pelk_video_paly/biz/episode/widgets/episode_info_view.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/clamped_text.h"
#include "pelk_video_paly/component/frosted_glass.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/common_util.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {
namespace {

constexpr const char* kIcon = "assets/images/video_player/video_next_icon.svg";
constexpr int kCardHeight = 125;
constexpr int kCardPadding = 16;
constexpr double kCardRadius = 14;
constexpr double kLabelPoints = 14;

// The hover card: the next episode above "下个视频".
class NextEpisodeCard : public FrostedGlass {
public:
    explicit NextEpisodeCard(const CloudEpisodeFileInfo& next) : FrostedGlass(kCardRadius) {
        auto* info =
            new EpisodeInfoView(QString::fromStdString(next.big_thumbnail),
                                QString::fromStdString(next.file_name), episodeDetailText(next), this);
        info->move(kCardPadding, kCardPadding);
        auto* label = new ClampedText(textFont(kLabelPoints), Qt::white, 1, this);
        label->setObjectName("nextLabel");
        label->setText(QString::fromUtf8("下个视频"));
        const int labelHeight = label->maxHeight();
        // The label is placed from the bottom: at a height of 20 its top is 125 - 16 - 20 = 89,
        // below the episode view, which ends at 16 + 62 = 78.
        label->setGeometry(kCardPadding, kCardHeight - kCardPadding - labelHeight, info->width(),
                           labelHeight);
        setFixedSize(info->width() + 2 * kCardPadding, kCardHeight);
    }
};

}  // namespace

PlayNextIcon::PlayNextIcon(QWidget* parent)
    : QWidget(parent), m_popover(new Popover(this, kCardOffset, kCardGap, [this] { return buildCard(); })) {
    auto* taps = new toolkit::TapRecognizer(this);
    taps->onTap([this](QPoint) { tap(); });
    auto& manager = videoManager();
    manager.addObserver(this);
    // Picks up a next file announced before the button began observing.
    setNext(nextEpisodeOf(manager.nextFile));
}

PlayNextIcon::~PlayNextIcon() {
    // The manager was given a raw pointer, which must be gone from its list before the button is.
    videoManager().removeObserver(this);
}

void PlayNextIcon::onNextPlayVideoChange(const std::optional<toolkit::Json>& next) {
    setNext(nextEpisodeOf(next));
}

void PlayNextIcon::setNext(std::optional<CloudEpisodeFileInfo> next) {
    m_next = std::move(next);
    // Without a next episode: an empty box, nothing to tap or hover.
    if (m_next) {
        setFixedSize(kLeftPadding + kIconSize, kIconSize);
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        setCursor(Qt::PointingHandCursor);
    } else {
        // The zero size also gives the button's room back to the control bar, and closing the
        // popover takes away a card of the episode that no longer applies.
        setFixedSize(0, 0);
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        m_popover->close();
    }
    m_popover->remakeContent();
    update();
}

QWidget* PlayNextIcon::buildCard() const {
    if (!m_next) return nullptr;
    return new NextEpisodeCard(*m_next);
}

void PlayNextIcon::tap() {
    if (!m_next) return;
    // The task works on copies, because the switch can replace m_next through
    // onNextPlayVideoChange() while it is under way.
    const std::string fid = m_next->fid;
    const std::string fileName = m_next->file_name;
    CommonUtil::throttle(
        [fid, fileName] { return videoManager().switchVideo(fid, fileName, VideoFromType::toolbarNext); },
        kTapThrottleMs, "_entry");
    // Reported outside the throttled function, so a tap counts as a click even if it comes within
    // the 1000 ms and starts no switch.
    videoStat().report(EpisodeStat::clickQuickSwitch());
}

void PlayNextIcon::paintEvent(QPaintEvent*) {
    if (!m_next) return;
    QPainter painter(this);
    // The button is 12 + 32 = 44 px wide and the icon fills it from x = 12; the padding on the
    // left belongs to the widget.
    toolkit::IconCache::instance().paint(painter, QRectF(kLeftPadding, 0, kIconSize, kIconSize),
                                         assetResource(kIcon), QColor(Qt::white));
}

}  // namespace pelk
