/*
 * Shows a speaker icon whose pop-up holds a vertical slider, the volume as a number and, at 100, a
 * hint that it can go higher. Slider changes and wheel turns go through handlerVolume, and a tap
 * on the icon through onVolume; both open the pop-up and pass the request to the video manager.
 * The store holds the volume, and its changes come back through rebuild, which updates icon, panel
 * and pop-up. The slider ends at 100, while the wheel can go on to 200 where the configuration
 * allows it.
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/volume.h"

#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/frosted_glass.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/kestel_cms.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/idle.h"
#include "toolkit/ui/continuous_slider.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {
namespace {

constexpr const char* kVolumeVolumeIcon = "assets/images/video_player/video_paly_volume.svg";
constexpr const char* kVolumeMuteIcon = "assets/images/video_player/video_paly_volume_mute.svg";
constexpr double kVolumePanelRadius = 14;
constexpr int kVolumeNumberSpace = 10;
constexpr double kVolumeHintRadius = 6;
// The panel's right edge stands 10 px right of the icon's; the pop-up reaches 62 px
// further for the hint.
constexpr double kVolumeOffset = -10 - VolumePanel::kHintReachNormal;
constexpr double kVolumeGap = 40;

// The speaker, white, mute at 0.
class VolumeIcon : public QWidget {
public:
    explicit VolumeIcon(QWidget* parent) : QWidget(parent) {
        setFixedSize(Volume::kIconSize, Volume::kIconSize);
        setCursor(Qt::PointingHandCursor);
    }
    void setMuted(bool muted) {
        // Skips the repaint when the state is unchanged, since rebuild calls this for each volume
        // change.
        if (muted == m_muted) return;
        m_muted = muted;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        toolkit::IconCache::instance().paint(painter, QRectF(rect()),
                                             assetResource(m_muted ? kVolumeMuteIcon : kVolumeVolumeIcon),
                                             QColor(Qt::white));
    }

private:
    bool m_muted = false;
};

// Read on each call, so the limit follows the setting without rebuilding the widget.
double allowedMaxVolume() {
    return KestelCMS::enableAudioMaxVolume() ? 200.0 : 100.0;
}

}  // namespace

// ---- VolumePanel ---------------------------------------------------------------------

VolumePanel::VolumePanel(QWidget* parent)
    : QWidget(parent), m_slider(new toolkit::ContinuousSlider(Qt::Vertical, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kWidth, kHeight);
    toolkit::SliderStyle style;
    style.idle.trackHeight = 4;
    style.idle.thumbRadius = 8;
    // The three states share one style, so track and thumb keep their size under the pointer.
    style.hovered = style.pressed = style.idle;
    m_slider->setStyle(style);
    // Covers the normal range only; setVolume caps larger volumes at the top end.
    m_slider->setRange(0, 100);
    m_slider->setCursor(Qt::PointingHandCursor);
    m_slider->setKeyboardFocusable(true);
    // An arrow on the slider goes as far as a wheel step or the window's own arrow keys.
    m_slider->setKeyStep(Volume::kWheelStep);
    const QRect panel = panelRect();
    // A 16 px wide slider, twice the thumb radius, centred in the panel and ending 10 px above its
    // lower edge.
    m_slider->setGeometry(panel.left() + (kPanelWidth - 2 * 8) / 2, panel.bottom() + 1 - kSliderHeight - 10,
                          2 * 8, kSliderHeight);
    auto* hover = new toolkit::HoverArea(m_slider);
    // Focus follows the pointer, so the arrow keys move the slider while it is hovered and are
    // given up on leaving.
    hover->onEnter([this](QPointF) { m_slider->setFocus(); });
    hover->onLeave([this] { m_slider->clearFocus(); });
    setMask(QRegion(panelRect()));
}

// The hint is laid out from its right edge, which reaches past the panel by a distance that
// depends on the window style. It therefore has to be recomputed when m_normalStyle changes.
QRect VolumePanel::hintRect() const {
    const QRect panel = panelRect();
    const int right = panel.right() + 1 + (m_normalStyle ? kHintReachNormal : kHintReachOther);
    return {right - kHintWidth, panel.top() - kHintRise, kHintWidth, kHintHeight};
}

void VolumePanel::setVolume(double volume, bool hint, bool normalStyle) {
    // Cut, not rounded: 99.9 shows as 99, so 100 appears only once it is reached.
    const QString number = QString::number(static_cast<long long>(std::trunc(volume)));
    // Set before the early return, because a move from 50.2 to 50.8 leaves the number at 50 but
    // must still move the thumb.
    m_slider->setValue(std::min(volume, 100.0));
    if (number == m_number && hint == m_hint && normalStyle == m_normalStyle) return;
    m_number = number;
    m_hint = hint;
    m_normalStyle = normalStyle;
    // Only what is drawn takes the pointer.
    QRegion shape(panelRect());
    // Uses hintRect, so m_normalStyle must already hold the new value.
    if (m_hint) shape += hintRect();
    setMask(shape);
    update();
}

void VolumePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect panel = panelRect();
    QColor glass = QColor::fromRgba(FrostedGlass::kFill);
    glass.setAlphaF(static_cast<float>(FrostedGlass::kFillOpacity));
    painter.fillPath(roundedPath(QRectF(panel), BorderRadius::all(kVolumePanelRadius)), glass);
    const QFont numberFont = textFont(14);
    painter.setFont(numberFont);
    painter.setPen(Qt::white);
    const int numberHeight = QFontMetrics(numberFont).height();
    painter.drawText(QRect(panel.left(), panel.top() + kVolumeNumberSpace, panel.width(), numberHeight),
                     Qt::AlignCenter, m_number);
    if (!m_hint) return;
    // Drawn half a pixel inside, so the 1 px outline falls on whole pixels and is not cut off by
    // the mask.
    const QRectF hint = QRectF(hintRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath box;
    box.addRoundedRect(hint, kVolumeHintRadius, kVolumeHintRadius);
    painter.fillPath(box, QColor(0, 0, 0, 0xCC));
    painter.setPen(QPen(QColor(255, 255, 255, 0x33), 1));
    painter.drawPath(box);
    painter.setFont(pixelTextFont(12));
    painter.setPen(Qt::white);
    painter.drawText(hint, Qt::AlignCenter, QString::fromUtf8("按↑或滚轮向上继续增大音量"));
}

// ---- Volume --------------------------------------------------------------------------

Volume::Volume(QWidget* parent)
    : QWidget(parent),
      m_icon(new VolumeIcon(this)),
      m_popover(new Popover(
          m_icon, kVolumeOffset, kVolumeGap, [this] { return buildPanel(); },
          Qt::AlignBottom | Qt::AlignHCenter)) {
    setFixedSize(sizeHint());
    m_icon->move(kSideSpace, 0);
    auto* taps = new toolkit::TapRecognizer(m_icon);
    // Passes the volume from before the tap, which handleMute receives as the current one.
    taps->onTap([this](QPoint) { onVolume(m_volume); });
    // Wheel events over the icon go to the icon widget, so they are picked up by a filter;
    // buildPanel does the same for the panel.
    m_icon->installEventFilter(this);
    m_popover->onEnter([this] {
        useIdle().holdOn();
        // Records what the pointer has opened, so that a rebuild caused by a volume change does
        // not close the pop-up.
        m_visible = true;
        rebuild();
    });
    m_popover->onExit([this] {
        useIdle().onEvent();
        m_visible = false;
        rebuild();
    });
    m_store.connect(
        store(), [](const AppState& state) { return state.video.volume; },
        [this](const double&) { rebuild(); }, toolkit::Rebuild::always);
}

// Null while the pop-up has no panel; rebuild then updates just the icon and the visibility.
VolumePanel* Volume::panel() const {
    return dynamic_cast<VolumePanel*>(m_popover->content());
}

void Volume::rebuild() {
    m_volume = store().state().video.volume;
    static_cast<VolumeIcon*>(m_icon)->setMuted(m_volume <= 0);
    if (VolumePanel* shown = panel()) {
        fill(*shown);
        // After fill, because setVolume may have changed the panel's mask by adding or removing
        // the hint.
        m_popover->updateMask();
    }
    m_popover->applyVisible(m_visible);
}

void Volume::fill(VolumePanel& shown) const {
    const AppState& state = store().state();
    // Holds for the whole of 100, including 100.4, and disappears at 101. Where the limit is 100
    // there is nothing further to reach, so no hint is given.
    const bool hint = std::trunc(m_volume) == 100.0 && KestelCMS::enableAudioMaxVolume();
    shown.setVolume(m_volume, hint, state.window.isNormalStyle());
}

QWidget* Volume::buildPanel() {
    auto* shown = new VolumePanel;
    // The slider is a child of the panel, so the captured panel pointer is valid whenever this
    // callback runs.
    shown->slider()->onChanged([this, shown](double value) {
        handlerVolume(value);
        shown->slider()->clearFocus();
    });
    shown->installEventFilter(this);
    // Filled at once, so the panel shows the current volume as soon as it opens.
    fill(*shown);
    return shown;
}

// Positive dy means scrolling down and lowers the volume. The result stays between 0 and the
// allowed maximum: at 100, a turn upwards changes nothing unless the higher limit is enabled.
double Volume::wheelVolume(double volume, double dy) {
    const double step = dy > 0 ? -kWheelStep : kWheelStep;
    return std::min(std::max(volume + step, 0.0), allowedMaxVolume());
}

// The rebuild opens the pop-up with the volume still in the store; the new one appears when the
// store changes. The task is detached, so the caller does not wait for it.
void Volume::handlerVolume(double volume) {
    m_visible = true;
    rebuild();
    toolkit::detach(videoManager().handleVolume(volume));
}

void Volume::onVolume(double current) {
    m_visible = true;
    rebuild();
    videoManager().handleMute(current);
}

void Volume::handlePointerScrollEvent(const QWheelEvent& event) {
    // Qt counts a scroll towards the user (down) as negative.
    const QPoint angle = event.angleDelta();
    // The sign is turned round for wheelVolume: a wheel notch away from the user has an angle of
    // 120, gives -120 and raises the volume. The pixel delta is used when the vertical angle is 0.
    const double dy = angle.y() != 0 ? -angle.y() : -event.pixelDelta().y();
    handlerVolume(wheelVolume(m_volume, dy));
}

bool Volume::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && (watched == m_icon || watched == panel())) {
        handlePointerScrollEvent(*static_cast<QWheelEvent*>(event));
        // Consumes the event, so the same wheel turn is not handled again by a widget further up.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pelk
