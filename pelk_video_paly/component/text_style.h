#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QWidget;

namespace pelk {

// The window's font at a size in points and a weight (400 regular, 500 medium, as the
// designs give them).
QFont textFont(double points, int weight = 400);
// The same at a size in logical pixels, for text that must fit a box the design sizes
// in pixels.
QFont pixelTextFont(int pixels, int weight = 400);
// A label of plain text (never read as markup) in `pixelTextFont` and one colour.
QLabel* pixelTextLabel(const QString& text, int pixels, int weight, const QColor& colour,
                       QWidget* parent = nullptr);

}  // namespace pelk
