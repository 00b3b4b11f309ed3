/*
 * Keeps two formatted time texts and paints them at the widget's left and right ends. They come
 * from video manager notices, while the store's hoverOff flag decides whether progress notices
 * also cause a repaint. A new video or a seek redraws regardless of that flag.
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/play_time.h"

#include <QPainter>

#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/common_util.h"

namespace pelk {
namespace {

QString formatSeconds(std::int64_t seconds) {
    return QString::fromStdString(CommonUtil::formatDuration(seconds));
}

QString enginePositionText() {
    // Integer division drops the part second: 61999 ms becomes 61 s.
    return formatSeconds(vell::inMilliseconds(kestelController().getPosition()) / 1000);
}

}  // namespace

PlayTime::PlayTime(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(kHeight);
    rebuild();
    videoManager().addObserver(this);
    m_hoverOff.connect(
        store(), [](const AppState& state) { return state.video.hoverOff; },
        [this](const bool& hoverOff) {
            m_visible = !hoverOff;
            // Texts may have changed while hidden, so becoming visible paints the current ones.
            if (m_visible) redraw();
        },
        toolkit::Rebuild::always);
}

PlayTime::~PlayTime() {
    // The manager was given a pointer to this widget, so it must be taken back before the widget
    // is gone.
    videoManager().removeObserver(this);
}

void PlayTime::rebuild() {
    auto& manager = videoManager();
    m_position = formatSeconds(static_cast<std::int64_t>(manager.playPos()));
    m_duration = formatSeconds(static_cast<std::int64_t>(manager.duration()));
    redraw();
}

void PlayTime::redraw() {
    ++m_redraws;
    update();
}

void PlayTime::onDidUpdateProgress(std::int64_t position, std::int64_t duration) {
    // A first notice at 0 s would otherwise overwrite a resumed position.
    if (position / 1000 != 0) m_position = enginePositionText();
    m_duration = formatSeconds(duration / 1000);
    if (m_visible) redraw();
}

void PlayTime::onWillPlayVideo(const MediaSource&, VideoFromType) {
    rebuild();
}

void PlayTime::onWillSeekPos(int, std::optional<SeekFrom>) {
    // The target second is ignored; the text shows the engine's position at this moment.
    m_position = enginePositionText();
    redraw();
}

void PlayTime::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.setFont(textFont(11, 500));
    painter.drawText(QRect(0, 0, kTextBoxWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, m_position);
    painter.drawText(QRect(width() - kTextBoxWidth, 0, kTextBoxWidth, height()),
                     Qt::AlignRight | Qt::AlignVCenter, m_duration);
}

}  // namespace pelk
