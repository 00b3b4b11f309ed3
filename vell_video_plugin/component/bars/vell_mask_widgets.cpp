/*
 * Paints a black gradient along the top or bottom edge of a widget that may be taller than the
 * strip, and lets mouse events through.
 */
#include "vell_video_plugin/component/bars/vell_mask_widgets.h"

#include <QLinearGradient>
#include <QPainter>

namespace vell {

namespace {

class GradientStrip : public QWidget {
public:
    explicit GradientStrip(bool top) : m_top(top) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        constexpr int kHeight = 50;
        const QRect box(0, m_top ? 0 : height() - kHeight, width(), kHeight);
        // QRect's bottom is the last row inside it, hence the extra 1: in a 200 px high widget the
        // bottom strip starts at 150 and its gradient ends at 200.
        QLinearGradient g(box.topLeft(), box.bottomLeft() + QPoint(0, 1));
        const QColor dark = QColor::fromRgba(0x4D000000);
        g.setColorAt(0, m_top ? dark : Qt::transparent);
        g.setColorAt(1, m_top ? Qt::transparent : dark);
        QPainter(this).fillRect(box, g);
    }

private:
    bool m_top;
};

}  // namespace

QWidget* VELLTopMaskWidget::buildContent() {
    return new GradientStrip(true);
}

QWidget* VELLBottomMaskWidget::buildContent() {
    return new GradientStrip(false);
}

}  // namespace vell
