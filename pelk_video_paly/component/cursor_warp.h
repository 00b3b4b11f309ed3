#pragma once

#include <functional>

namespace pelk {

// Puts the pointer back where it is, which makes the system apply a cursor change at
// once instead of at the next mouse move.
void warpCursorInPlace();
// Tests put a recorder here; nullptr restores the real warp.
void setCursorWarpForTesting(std::function<void()> warp);

}  // namespace pelk
