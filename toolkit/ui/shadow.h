#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace toolkit {

struct ShadowStyle {
    QColor colour = QColor(0, 0, 0, 0x40);
    QPointF offset{0, 4};
    qreal blurRadius = 16;
};

// Paints the soft shadow of a rounded rectangle. The blurred corners and edges are
// prepared once per style, corner radius and pixel ratio, then stretched around the
// rectangle: no blur runs while painting.
void paintShadow(QPainter& painter, const QRectF& rect, qreal cornerRadius, const ShadowStyle& style);

// How far a shadow reaches beyond its rectangle on each side: room to leave for it.
qreal shadowExtent(const ShadowStyle& style);

}  // namespace toolkit
