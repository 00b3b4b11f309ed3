#pragma once

#include <QFont>

namespace pelk {

// The window's font at a size in points and a weight (400 regular, 500 medium, as the
// designs give them).
QFont textFont(double points, int weight = 400);
// The same at a size in logical pixels, for text that must fit a box the design sizes
// in pixels.
QFont pixelTextFont(int pixels, int weight = 400);

}  // namespace pelk
