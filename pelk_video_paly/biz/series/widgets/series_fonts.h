#pragma once

#include <QFont>

namespace pelk {

// The series views' font at a size in pixels. Windows shows the face at its default
// weight; elsewhere (the pinned CJK face on Linux) at the weight the design gives.
QFont seriesFont(int pixels, int weight = 400);

}  // namespace pelk
