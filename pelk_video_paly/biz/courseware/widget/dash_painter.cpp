/*
 * Paints a translucent dashed line, computing the boxes from the current height on each paint and
 * letting mouse events through to what lies beneath.
 */
#include "pelk_video_paly/biz/courseware/widget/dash_painter.h"

#include <QPainter>

namespace pelk {

DashPainter::DashPainter(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedWidth(kDashWidth + 1);
}

std::vector<QRect> DashPainter::dashes(int height) {
    std::vector<QRect> out;
    // At height 10 the dashes start at y 8 and 2; the next bottom, -2, ends the loop.
    for (int bottom = height; bottom > kDashHeight; bottom -= kDashHeight + kGap)
        out.emplace_back(0, bottom - kDashHeight, kDashWidth, kDashHeight);
    return out;
}

void DashPainter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor colour(255, 255, 255, 51);
    for (const QRect& dash : dashes(height())) painter.fillRect(dash, colour);
}

}  // namespace pelk
