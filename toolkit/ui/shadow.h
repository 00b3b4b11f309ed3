#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <cstddef>

class QPainter;

namespace toolkit {

struct ShadowStyle {
    QColor colour = QColor(0, 0, 0, 0x40);
    QPointF offset{0, 4};
    qreal blurRadius = 16;
};

// Paints the soft shadow of a rounded rectangle. Each shadow is blurred once per style,
// size, corner radius and pixel ratio and kept: painting it again only copies pixels.
void paintShadow(QPainter& painter, const QRectF& rect, qreal cornerRadius, const ShadowStyle& style);

// How many shadows were blurred so far (for tests and the bench).
std::size_t preparedShadowCount();

// How far a shadow reaches beyond its rectangle on each side: room to leave for it.
qreal shadowExtent(const ShadowStyle& style);

}  // namespace toolkit
