/*
 * Draws a small tab bar with two names and reports taps by index. `tabRect` is the one source of
 * positions: painting, hit testing and the widget's size all derive from it. A tap only calls the
 * callback; the highlight moves when the owner calls `setCurrent`.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_section_summary_tab.h"

#include <QPainter>

#include "pelk_video_paly/component/text_style.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {

namespace {
constexpr int kLabelPixels = 14;
const QColor kCurrentColor(Qt::white);
const QColor kOtherColor(255, 255, 255, 128);
const QColor kBarColor(0x4D, 0x81, 0xFF);
}  // namespace

const QStringList& AiSectionSummaryTab::tabs() {
    static const QStringList names = {QStringLiteral("分段总结"), QStringLiteral("思维导图")};
    return names;
}

AiSectionSummaryTab::AiSectionSummaryTab(std::function<void(int)> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setFont(pixelTextFont(kLabelPixels, 500));
    // Needs the font set above, since the size comes from measuring the names.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    auto* taps = new toolkit::TapRecognizer(this);
    taps->onTap([this](QPoint at) {
        for (int i = 0; i < tabs().size(); ++i) {
            // Each name also takes taps up to half of `kSpacing` to either side; taps nearer the
            // divider hit no tab.
            if (tabRect(i).adjusted(-kSpacing / 2, 0, kSpacing / 2, 0).contains(at) && m_onTap) {
                m_onTap(i);
                return;
            }
        }
    });
}

void AiSectionSummaryTab::setCurrent(int index) {
    if (index == m_current) return;
    m_current = index;
    update();
}

QRect AiSectionSummaryTab::tabRect(int index) const {
    int x = 0;
    // Each earlier tab takes its text width, one spacing on both sides of the divider, and the
    // divider's single pixel. With a first name 56 wide, the second starts at 56 + 2 * `kSpacing`
    // + 1.
    for (int i = 0; i < index; ++i) x += fontMetrics().horizontalAdvance(tabs()[i]) + 2 * kSpacing + 1;
    return {x, 0, fontMetrics().horizontalAdvance(tabs()[index]), kHeight};
}

QSize AiSectionSummaryTab::sizeHint() const {
    const QRect last = tabRect(int(tabs().size()) - 1);
    // `QRect::right()` is the last pixel inside, so the width is one more.
    return {last.right() + 1, kHeight};
}

void AiSectionSummaryTab::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < tabs().size(); ++i) {
        const QRect r = tabRect(i);
        painter.setPen(i == m_current ? kCurrentColor : kOtherColor);
        // Cutting 4 pixels off the bottom lifts the centred text by 2, away from the bar.
        painter.drawText(r.adjusted(0, 0, 0, -4), Qt::AlignCenter, tabs()[i]);
        if (i == m_current) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kBarColor);
            // The bar fills the lowest 3 pixels; a radius of 1.5 rounds its ends fully.
            painter.drawRoundedRect(QRectF(r.center().x() - kBarWidth / 2.0, kHeight - 3, kBarWidth, 3), 1.5,
                                    1.5);
        }
        if (i + 1 < tabs().size()) {
            // This is the pixel between the two spacings that `tabRect` reserves: 56 + `kSpacing`
            // for a first name 56 wide. The last tab has no divider.
            const int x = r.right() + 1 + kSpacing;
            painter.fillRect(QRect(x, 6, 1, kHeight - 14), QColor(255, 255, 255, 51));
        }
    }
}

}  // namespace pelk
