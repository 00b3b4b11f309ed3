/*
 * Draws a progress track with a round thumb and turns presses and drags into values. setValues()
 * and dragTo() both write `m_value`, from which playedFraction() and thumbRect() derive what is
 * painted. The release reports `m_dragValue`, which setValues() leaves alone, so an update from
 * the parent in the middle of a drag does not change the reported result.
 */
#include "pelk_video_paly/component/slider/cloud_player_progress_slider_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "pelk_video_paly/component/asset_path.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {

namespace {

constexpr double kTrackHalfThickness = 3;
constexpr double kThumbNudge = 0.3;
// Before the duration is known the bar measures against ten seconds.
constexpr double kUnknownMaximum = 10;
const char* const kThumbLoadingImage = "assets/images/audio_player/audio_player_line_loading.png";

}  // namespace

CloudPlayerProgressSliderBar::CloudPlayerProgressSliderBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Each tick repaints just the thumb, in whole pixels around its fractional box.
    m_loading.onValue([this](double) { update(thumbRect().toAlignedRect()); });
}

void CloudPlayerProgressSliderBar::setValues(double value, double maximum, bool buffering) {
    // Taken before the fields change, to compare afterwards: 5 of 10 and 50 of 100 are both 0.5
    // and need no repaint.
    const double fraction = playedFraction();
    m_value = value;
    m_maximum = maximum;
    setBuffering(buffering);
    if (playedFraction() != fraction) update();
}

void CloudPlayerProgressSliderBar::setBuffering(bool buffering) {
    // Only a change of state acts, so repeated calls during one buffering phase do not restart the
    // turn.
    if (buffering && !m_loading.isAnimating()) {
        m_loading.jumpTo(0.0);
        m_loading.repeat();
        update();
    } else if (!buffering && m_loading.isAnimating()) {
        m_loading.stop();
        // No further tick comes to erase the ring.
        update();
    }
}

double CloudPlayerProgressSliderBar::playedFraction() const {
    // A value past the maximum (or past ten before the duration is known) must not
    // paint beyond the track.
    return std::clamp(m_value / (m_maximum > 0 ? m_maximum : kUnknownMaximum), 0.0, 1.0);
}

QRectF CloudPlayerProgressSliderBar::thumbRect() const {
    const double w = width();
    // The thumb's left edge, not its centre, follows the played end. In a 216 px bar a half-played
    // value gives 108.3 and a full one stops at 200; with maximum 0 the thumb stays at 0.
    const double x = m_maximum > 0 ? std::min(playedFraction() * w + kThumbNudge, w - kThumbSize) : 0.0;
    return {std::max(0.0, x), (height() - kThumbSize) / 2.0, double(kThumbSize), double(kThumbSize)};
}

void CloudPlayerProgressSliderBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The track is 6 px high, centred in the bar.
    const double h = 2 * kTrackHalfThickness;
    const double t = std::min(h / 2, kTrackHalfThickness);
    const double c = height() / 2.0;
    const double w = width();
    painter.setBrush(m_colors.trackColor);
    painter.drawRoundedRect(QRectF(QPointF(0, c - t), QPointF(w - 1, c + t)), t, t);
    const double played = playedFraction() * (w - 1);
    if (played > 0) {
        painter.setBrush(m_pressed ? m_colors.pressedPlayedColor : m_colors.playedColor);
        painter.drawRoundedRect(QRectF(QPointF(0, c - t), QPointF(played, c + t)), t, t);
    }

    const QRectF thumb = thumbRect();
    painter.setBrush(m_colors.thumbColor);
    painter.setPen(QPen(QColor::fromRgba(0x40808080), 1));
    // The half-pixel inset keeps the 1 px outline inside the thumb's box.
    painter.drawEllipse(thumb.adjusted(0.5, 0.5, -0.5, -0.5));
    // A stopped ring leaves the thumb empty; the next buffering starts it from 0.
    if (!m_loading.isAnimating()) return;
    // The ring is drawn around the origin so that it turns about the thumb's centre; a value of
    // 0.25 is 90 degrees. The transform is not undone, so other painting belongs before it.
    painter.translate(thumb.center());
    painter.rotate(m_loading.value() * 360.0);
    toolkit::IconCache::instance().paint(painter,
                                         QRectF(-kThumbSize / 2.0, -kThumbSize / 2.0, kThumbSize, kThumbSize),
                                         assetResource(kThumbLoadingImage));
}

void CloudPlayerProgressSliderBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragValue = m_value;
    // Reports the value from before the press; dragTo() then jumps to the pointer. At 20 of 100, a
    // click in the middle gives start 20, change 50 and end 50.
    if (m_onChangeStart) m_onChangeStart(m_dragValue);
    dragTo(event->position().x());
    update();
}

void CloudPlayerProgressSliderBar::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) return QWidget::mouseMoveEvent(event);
    dragTo(event->position().x());
}

void CloudPlayerProgressSliderBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // Cleared first, so isPressed() is already false inside the handler.
    m_pressed = false;
    update();
    if (m_onChangeEnd) m_onChangeEnd(m_dragValue);
}

void CloudPlayerProgressSliderBar::dragTo(double x) {
    const double g = width() > 0 ? std::clamp(x / width(), 0.0, 1.0) : 0.0;
    // With maximum 0 every position gives 0.
    m_dragValue = g * m_maximum;
    // A setValues() made from this handler is overwritten below by the dragged value.
    if (m_onChange) m_onChange(m_dragValue);
    // The thumb follows the pointer before the parent's rebuild brings the new value.
    m_value = m_dragValue;
    update();
}

}  // namespace pelk
