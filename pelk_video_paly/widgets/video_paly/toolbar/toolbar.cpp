/*
 * Assembles the strip at the bottom of the video: sliders on top, a row of buttons below, on a
 * rounded translucent background. The constructor fills the places of the button row and ties the
 * strip's opacity to the store's hoverOff flag through a tween. Each tween value reaches
 * applyOpacity, which also switches the opacity effect on or off. The sliders report the start and
 * end of a drag, and for that time the button row ignores the mouse. Placement is a pure
 * calculation from the video area, and resizing shares the strip out between the two children.
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/toolbar.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

#include "pelk_video_paly/biz/episode/widgets/play_next_icon.h"
#include "pelk_video_paly/biz/series/widgets/series_entry.h"
#include "pelk_video_paly/biz/setting/setting_entry.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle.h"
#include "pelk_video_paly/component/frosted_glass.h"
#include "pelk_video_paly/component/slider/video_sliders.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/ai_entry.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/audio_track.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/control_bar.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/resolution_entry.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/speed.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/volume.h"

namespace pelk {

Toolbar::Toolbar(QWidget* parent)
    : QWidget(parent),
      m_effect(new QGraphicsOpacityEffect(this)),
      m_sliders(new VideoSliders([this](bool dragging) { setDragging(dragging); }, this)),
      m_controlBar(new ControlBar(this)),
      m_fade(this, kFadeMs, toolkit::curves::linear, 1.0) {
    // Keeps the corners outside the rounded box see-through, so the video shows there.
    setAttribute(Qt::WA_TranslucentBackground);
    m_controlBar->setView(ControlBarPlace::PlayNextIcon, new PlayNextIcon);
    m_controlBar->setView(ControlBarPlace::AiEntry, new AiEntry);
    m_controlBar->setView(ControlBarPlace::Subtitle, new Subtitle);
    m_controlBar->setView(ControlBarPlace::SeriesEntry, new SeriesEntry);
    m_controlBar->setView(ControlBarPlace::AudioTrack, new AudioTrack);
    m_controlBar->setView(ControlBarPlace::Speed, new Speed);
    m_controlBar->setView(ControlBarPlace::ResolutionEntry, new ResolutionEntry);
    m_controlBar->setView(ControlBarPlace::SettingEntry, new SettingEntry);
    m_controlBar->setView(ControlBarPlace::Volume, new Volume);
    // Fully opaque, the strip paints straight to the window: the effect's off-screen
    // pass runs only while it fades.
    m_effect->setEnabled(false);
    // The widget takes ownership of the effect, so m_effect stays valid as long as this effect
    // remains installed.
    setGraphicsEffect(m_effect);
    m_fade.onValue([this](double opacity) { applyOpacity(opacity); });
    // The flag fades the strip to 0 or back to 1 and does not hide it, so it remains in place for
    // the pointer.
    m_hoverOff.connect(
        store(), [](const AppState& state) { return state.video.hoverOff; },
        [this](const bool& hoverOff) { m_fade.animateTo(hoverOff ? 0.0 : 1.0); }, toolkit::Rebuild::always);
}

QRect Toolbar::geometryIn(const QRect& area) {
    // In an area 1280 wide the strip is 998 wide and starts at 141. In one narrower than 600 it
    // keeps 600 and sticks out equally on both sides, at 500 by 50 px each.
    const int width = std::clamp(area.width(), kMinWidth, kMaxWidth);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. For an area from 0 to a
    // height of 720 the top is 719 + 1 - 10 - 72 = 638, which leaves 10 px free below.
    return {area.left() + (area.width() - width) / 2, area.bottom() + 1 - kBottomPadding - kHeight, width,
            kHeight};
}

void Toolbar::applyOpacity(double opacity) {
    m_effect->setOpacity(opacity);
    // The effect goes off again once the opacity is back at exactly 1, and stays on at 0.
    m_effect->setEnabled(opacity < 1.0);
}

void Toolbar::setDragging(bool dragging) {
    if (dragging == m_dragging) return;
    m_dragging = dragging;
    // The buttons under a dragged thumb must not react.
    m_controlBar->setAttribute(Qt::WA_TransparentForMouseEvents, dragging);
}

void Toolbar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // At the full width of 998 the children get 978. The floor of 0 keeps the width from going
    // negative when the widget is narrower than its two paddings.
    const int inner = std::max(0, width() - 2 * kSidePadding);
    m_sliders->setGeometry(kSidePadding, 0, inner, VideoSliders::kHeight);
    m_controlBar->setGeometry(kSidePadding, VideoSliders::kHeight, inner, ControlBar::kHeight);
}

void Toolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath box = roundedPath(QRectF(rect()), BorderRadius::all(kCornerRadius));
    // Two layers on the same path: half-transparent black to darken the video, then the glass tint
    // over it.
    painter.fillPath(box, QColor(0, 0, 0, 0x80));
    QColor glass = QColor::fromRgba(FrostedGlass::kFill);
    glass.setAlphaF(static_cast<float>(FrostedGlass::kFillOpacity));
    painter.fillPath(box, glass);
}

}  // namespace pelk
