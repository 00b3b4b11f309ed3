/*
 * Draws a text button with its own shadow and passes taps to a callback. The widget is larger than
 * the visible box: sizeHint adds the shadow's extent on every side, and paintEvent takes the same
 * amount off again to find the box. Both must use the same style and rounding, or the shadow is
 * cut off or the padding changes.
 */
#include "pelk_video_paly/widgets/dialogs/action_button.h"

#include <QFontMetrics>
#include <QPainter>

#include "pelk_video_paly/component/text_style.h"
#include "toolkit/ui/shadow.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {
namespace {

constexpr qreal kCornerRadius = 8;

const toolkit::ShadowStyle& shadowStyle() {
    static const toolkit::ShadowStyle style{QColor(0, 0, 0, 0x14), QPointF(0, 2), 6};
    return style;
}

}  // namespace

ActionButton::ActionButton(const QString& text, const QColor& color, std::function<void()> onTap,
                           QWidget* parent)
    : QWidget(parent), m_text(text), m_color(color) {
    setFont(textFont(14, 600));
    setCursor(Qt::PointingHandCursor);
    // Must come after setFont, because sizeHint measures the text in the widget's font.
    setFixedSize(sizeHint());
    auto* taps = new toolkit::TapRecognizer(this);
    // The callback is called without a test, so it must not be empty.
    taps->onTap([onTap = std::move(onTap)](QPoint) { onTap(); });
}

QSize ActionButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const int shadow = qCeil(toolkit::shadowExtent(shadowStyle()));
    // A text 28 px wide with a shadow of 8 px, for example, gives 28 + 44 + 16 = 88 px.
    return {metrics.horizontalAdvance(m_text) + 2 * kPaddingX + 2 * shadow,
            metrics.height() + 2 * kPaddingY + 2 * shadow};
}

void ActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal shadow = qCeil(toolkit::shadowExtent(shadowStyle()));
    const QRectF box = QRectF(rect()).adjusted(shadow, shadow, -shadow, -shadow);
    toolkit::paintShadow(painter, box, kCornerRadius, shadowStyle());
    painter.setPen(QPen(QColor(0, 0, 0, 0x14), 1));
    painter.setBrush(QColor(255, 255, 255, 0xF2));
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    painter.setPen(m_color);
    painter.drawText(box, Qt::AlignCenter, m_text);
}

}  // namespace pelk
