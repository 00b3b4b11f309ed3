/*
 * Paints an on/off switch with a sliding thumb and wraps it in a clickable widget. The view holds
 * the state and an animated position from 0 to 1, from which both the track colour and the thumb's
 * place follow. A click does not change the state: it passes the opposite value to the owner's
 * callback, and the switch moves once setChecked is called.
 */
#include "toolkit/ui/toggle_switch.h"

#include <QMouseEvent>
#include <QPainter>

#include "toolkit/ui/shadow.h"

namespace toolkit {

namespace {
// The iOS proportions at scale 1.
constexpr qreal kTrackWidth = 51;
constexpr qreal kTrackHeight = 31;
// The thumb's diameter is the track height less this on both sides: 31 - 4 = 27.
constexpr qreal kThumbMargin = 2;

QColor mix(const QColor& a, const QColor& b, qreal t) {
    auto lerp = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}
}  // namespace

ToggleView::ToggleView(const QObject* context, const ToggleStyle& style, bool checked)
    : m_style(style),
      m_checked(checked),
      m_position(context, style.durationMs, curves::easeInOut, checked ? 1 : 0) {}

// The state changes at once, while the drawn position may still be sliding towards it.
void ToggleView::setChecked(bool checked, bool animated) {
    m_checked = checked;
    if (animated)
        m_position.animateTo(checked ? 1.0 : 0.0);
    else
        m_position.jumpTo(checked ? 1.0 : 0.0);
}

QSizeF ToggleView::size() const {
    return QSizeF(kTrackWidth, kTrackHeight) * m_style.scale;
}

// The callback must not be empty, as it is called without a check.
void ToggleView::onUpdate(std::function<void()> callback) {
    m_position.onValue([cb = std::move(callback)](double) { cb(); });
}

void ToggleView::paint(QPainter& painter, QPointF topLeft) const {
    const qreal s = m_style.scale;
    const qreal t = m_position.value();
    const QRectF track(topLeft, size());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(m_style.trackOff, m_style.accent, t));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);

    const qreal diameter = (kTrackHeight - 2 * kThumbMargin) * s;
    // At scale 1 this is 51 - 27 - 4 = 20, so the thumb's left edge runs from 2 to 22 and stops 2
    // short of the track's right end.
    const qreal travel = track.width() - diameter - 2 * kThumbMargin * s;
    const QRectF thumb(track.left() + kThumbMargin * s + travel * t, track.top() + kThumbMargin * s, diameter,
                       diameter);
    // Drawn before the thumb, which covers its middle. The thumb's size stays the same while it
    // slides, so the prepared shadow can be used again.
    paintShadow(painter, thumb, diameter / 2, ShadowStyle{QColor(0, 0, 0, 0x26), QPointF(0, 3 * s), 8 * s});
    painter.setBrush(m_style.thumb);
    painter.drawEllipse(thumb);
    painter.restore();
}

ToggleSwitch::ToggleSwitch(const ToggleStyle& style, QWidget* parent)
    : QWidget(parent), m_view(this, style, false) {
    // A click must not take the keyboard from the video.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    m_view.onUpdate([this] { update(); });
    setFixedSize(sizeHint());
}

void ToggleSwitch::setChecked(bool checked, bool animated) {
    // Being given the state it already has leaves a running slide alone.
    if (checked == m_view.isChecked()) return;
    m_view.setChecked(checked, animated);
    update();
}

QSize ToggleSwitch::sizeHint() const {
    return m_view.size().toSize();
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_view.paint(painter, QPointF(0, 0));
}

void ToggleSwitch::mousePressEvent(QMouseEvent* event) {
    event->setAccepted(event->button() == Qt::LeftButton);
}

// Letting go outside the switch calls off the click.
void ToggleSwitch::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // The owner decides: the switch shows the state it is given back.
    if (m_onChanged) m_onChanged(!m_view.isChecked());
}

}  // namespace toolkit
