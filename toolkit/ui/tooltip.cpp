/*
 * Shows a small text bubble below a widget once the pointer has rested on it. An event filter on
 * the anchor drives it: entering starts a one-shot timer that ends in show(), while leaving,
 * pressing or hiding calls hide(), which cancels the wait and removes the bubble. m_entry, the
 * bubble's place on the overlay host, also tells whether a tip is up.
 */
#include "toolkit/ui/tooltip.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace toolkit {

namespace {
// The tip itself: one line of plain text on a rounded fill.
class TooltipBubble : public QWidget {
public:
    TooltipBubble(QString text, const TooltipStyle& style) : m_text(std::move(text)), m_style(style) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFont(m_style.font);
        // The size is fixed here from the text and font, so a new text needs a new bubble.
        // Fractions round up before the padding is added: a text 40.3 wide with 8 on both sides
        // gives 57.
        const QFontMetricsF metrics(m_style.font);
        const QSizeF textSize(std::ceil(metrics.horizontalAdvance(m_text)), std::ceil(metrics.height()));
        m_size =
            QSize(static_cast<int>(textSize.width()) + m_style.padding.left() + m_style.padding.right(),
                  static_cast<int>(textSize.height()) + m_style.padding.top() + m_style.padding.bottom());
        resize(m_size);
    }

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_style.background);
        painter.drawRoundedRect(QRectF(rect()), m_style.cornerRadius, m_style.cornerRadius);
        painter.setPen(m_style.text);
        painter.setFont(m_style.font);
        // Plain text: a file name with markup in it is shown as it is.
        painter.drawText(rect().marginsRemoved(m_style.padding), Qt::AlignCenter | Qt::TextSingleLine,
                         m_text);
    }

private:
    QString m_text;
    TooltipStyle m_style;
    QSize m_size;
};
}  // namespace

Tooltip::Tooltip(QWidget* anchor, QString text, TooltipStyle style)
    : QObject(anchor), m_anchor(anchor), m_text(std::move(text)), m_style(std::move(style)) {
    anchor->installEventFilter(this);
}

Tooltip::~Tooltip() {
    m_entry.remove();
}

void Tooltip::setText(QString text) {
    m_text = std::move(text);
    // If the new text is empty, show() returns early and the tip stays away.
    if (isShown()) {
        hide();
        show();
    }
}

void Tooltip::show() {
    m_wait.cancel();
    if (!m_anchor || m_text.isEmpty() || isShown()) return;
    auto* bubble = new TooltipBubble(m_text, m_style);
    m_entry = OverlayHost::of(m_anchor).insert(bubble, placements::below(bubble, m_style.gap),
                                               {.anchor = m_anchor, .passThrough = true});
}

void Tooltip::hide() {
    m_wait.cancel();
    m_entry.remove();
}

bool Tooltip::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_anchor) return false;
    switch (event->type()) {
        case QEvent::Enter:
            // A repeated Enter neither restarts a running wait nor starts one while the tip is up.
            if (!isShown() && !m_wait.isActive())
                m_wait = Timer::singleShot(m_style.waitMs, this, [this] { show(); });
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            hide();
            break;
        default:
            break;
    }
    // The anchor still receives the event.
    return false;
}

}  // namespace toolkit
