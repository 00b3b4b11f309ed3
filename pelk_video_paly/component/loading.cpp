/*
 * Draws a turning ring with an optional caption. setLoading starts or stops a repeating tween,
 * each value of which asks for a repaint, and paintEvent reads the tween again for the arc's
 * start. Text set while idle is kept and appears with the next loading.
 */
#include "pelk_video_paly/component/loading.h"

#include <QFontMetrics>
#include <QPainter>

#include "pelk_video_paly/component/text_style.h"

namespace pelk {
namespace {
constexpr double kArcShare = 0.15;  // 0.3 π of a whole turn
constexpr double kCaptionAlignY = 0.15;
const QColor kTrackColor = QColor::fromRgba(0x33757575);
}  // namespace

Loading::Loading(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn.onValue([this](double) { update(); });
}

void Loading::setLoading(bool loading) {
    if (loading == m_loading) return;
    m_loading = loading;
    if (loading) {
        m_turn.repeat();
    } else {
        m_turn.stop();
    }
    // The stopped tween asks for no more repaints, so this one is needed to erase the ring.
    update();
}

void Loading::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    update();
}

QRect Loading::ringRect() const {
    return {(width() - kRingSize) / 2, (height() - kRingSize) / 2, kRingSize, kRingSize};
}

QRect Loading::captionRect() const {
    const QFontMetrics metrics(textFont(12));
    const QSize size = metrics.size(Qt::TextSingleLine, m_text);
    // An alignment of 0 would centre the caption and 1 would put it at the bottom: in a view 200
    // high, a caption 20 high starts at 180 * 1.15 / 2 = 103.5, rounded to 104, instead of 90.
    const int top = qRound((height() - size.height()) * (1.0 + kCaptionAlignY) / 2.0);
    return {(width() - size.width()) / 2, top, size.width(), size.height()};
}

void Loading::paintEvent(QPaintEvent*) {
    if (!m_loading) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is centred on the circle through the square's corners' inscribed
    // circle, as a ring drawn on a canvas of that square.
    const QRect box = ringRect();
    const int side = std::min(box.width(), box.height());
    const QRectF square(box.topLeft(), QSizeF(side, side));
    QPen track(kTrackColor, kStrokeWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(track);
    painter.drawEllipse(square);
    QPen arc(Qt::white, kStrokeWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(arc);
    // Clockwise from three o'clock, as the turn goes.
    const int start = -qRound(turn() * 360.0 * 16.0);
    // drawArc counts in sixteenths of a degree and runs counter-clockwise for positive values,
    // hence the minus signs. The share 0.15 gives -864, an arc of 54 degrees.
    const int span = -qRound(kArcShare * 360.0 * 16.0);
    painter.drawArc(square, start, span);
    if (m_text.isEmpty()) return;
    painter.setPen(Qt::white);
    painter.setFont(textFont(12));
    painter.drawText(captionRect(), Qt::AlignCenter, m_text);
}

}  // namespace pelk
