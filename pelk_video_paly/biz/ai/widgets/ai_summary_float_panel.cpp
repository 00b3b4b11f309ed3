/*
 * Draws small square icon buttons that show a text tip above themselves while hovered, and pairs
 * two of them in a row. The button paints its own card, a hover surface carrying the icon covers
 * it, and the tip lives in the window's overlay host, held through an entry. Enter and leave
 * events switch that entry on and off, and a left release inside the button runs the callback. The
 * panel's two buttons pass their clicks to one shared handler as different events.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_summary_float_panel.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "pelk_video_paly/biz/ai/widgets/ai_doc_hover_wrapper.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/utils/text_fit.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {

namespace {

const QColor kFloatCardColor(0x2B, 0x2C, 0x31);
// White at 7 % over the card: #3A3B40 while the pointer is over it.
const AiDocHoverWrapper::Ink kInk{8, QColor(255, 255, 255, 18), QColor(255, 255, 255, 28)};

// The tip's text on a dark plate exactly as wide as the text, so that it centres on
// the button by the measured width alone.
class FloatTip : public QWidget {
public:
    // The caller passes the measured width in, so the plate and its placement are worked out from
    // the same number.
    FloatTip(const QString& text, int width) : m_text(text) {
        // The plate must not take the pointer: if it did, showing the tip could make the button
        // below see a leave and hide it again.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The font must match the pixel size used to measure the text, or the plate would no
        // longer fit it.
        setFont(pixelTextFont(AiSummaryFloatButton::kTipFontPixels));
        setFixedSize(width, AiSummaryFloatButton::kTipHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x3A, 0x3B, 0x40));
        painter.drawRoundedRect(rect(), 4, 4);
        painter.setPen(QColor(255, 255, 255, 230));
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// The card's icon, the part of the button its hover surface highlights: the fill goes
// over the card and under the icon.
class FloatIcon : public QWidget {
public:
    explicit FloatIcon(const QString& icon) : m_icon(icon) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 16 px icon sits 8 px from each edge, which centres it in the 32 px button (8 + 16 +
        // 8).
        toolkit::IconCache::instance().paint(painter, QRectF(8, 8, 16, 16), assetResource(m_icon),
                                             QColor(Qt::white));
    }

private:
    QString m_icon;
};

}  // namespace

AiSummaryFloatButton::AiSummaryFloatButton(std::function<void()> onClick, const QString& icon,
                                           const QString& tip, QWidget* parent)
    : QWidget(parent), m_onClick(std::move(onClick)), m_tip(tip) {
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    auto* face = new FloatIcon(icon);
    m_surface = AiDocHoverWrapper::ofButton(face, kInk);
    // The surface covers the whole button, so its highlight is drawn between the card painted by
    // the parent and the icon painted by its child.
    m_surface->setParent(this);
    m_surface->setGeometry(rect());
}

QWidget* AiSummaryFloatButton::face() const {
    return m_surface->child();
}

double AiSummaryFloatButton::tipLeft() const {
    // Negative when the text is wider than the button: a 48 px text gives (32 - 48) / 2 = -8, so
    // the tip starts 8 px to the left of it.
    return (kSize - getTextWidth(m_tip, kTipFontPixels, 400).width) / 2.0;
}

void AiSummaryFloatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(255, 255, 255, 26));
    painter.setBrush(kFloatCardColor);
    // The half pixel inset puts the 1 px outline on whole pixels and keeps it inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void AiSummaryFloatButton::enterEvent(QEnterEvent*) {
    setTipShown(true);
}

void AiSummaryFloatButton::leaveEvent(QEvent*) {
    setTipShown(false);
}

void AiSummaryFloatButton::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the button and released outside does nothing, and an empty
    // callback is allowed.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
        m_onClick();
}

void AiSummaryFloatButton::setTipShown(bool shown) {
    // Repeated calls with the same state stop here, so there is never a second tip inserted over
    // the first.
    if (shown == m_tipShown) return;
    m_tipShown = shown;
    if (!shown) {
        m_entry.remove();
        return;
    }
    // Rounded up so that the last glyph is not cut: a text of 47.3 px gets a 48 px plate, while
    // its left edge comes from the exact width, -7.65, rounded to -8.
    const int textWidth = int(std::ceil(getTextWidth(m_tip, kTipFontPixels, 400).width));
    const double left = tipLeft();
    // The placement works from the anchor rectangle it is handed and from two captured numbers, so
    // it needs nothing from the button itself. The tip's bottom edge ends kTipGap above the
    // button's top.
    m_entry = toolkit::OverlayHost::of(this).insert(new FloatTip(m_tip, textWidth),
                                                    [left, textWidth](const QSize&, const QRect& anchor) {
                                                        return QRect(anchor.left() + int(std::lround(left)),
                                                                     anchor.top() - kTipGap - kTipHeight,
                                                                     textWidth, kTipHeight);
                                                    },
                                                    {.anchor = this, .passThrough = true});
}

AiSummaryFloatPanel::AiSummaryFloatPanel(std::function<void(DocFloatEvent)> onEvent, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_backTop =
        new AiSummaryFloatButton([onEvent] { onEvent(DocFloatEvent::backTop); },
                                 QStringLiteral("assets/images/video_player/video_player_panel_backtop.svg"),
                                 QStringLiteral("回到顶部"), this);
    m_backPlay =
        new AiSummaryFloatButton([onEvent] { onEvent(DocFloatEvent::backPlay); },
                                 QStringLiteral("assets/images/video_player/ai_summary_float_play.svg"),
                                 QStringLiteral("返回播放位置"), this);
    row->addWidget(m_backTop);
    row->addWidget(m_backPlay);
}

}  // namespace pelk
