#pragma once

#include <QRect>

class QPainter;

namespace pelk {

// "加载中..." centred in `box`, where a preview frame has not arrived.
void paintLoadingText(QPainter& painter, const QRect& box);

}  // namespace pelk
