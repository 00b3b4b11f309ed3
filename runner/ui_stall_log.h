#pragma once

#include <cstdint>

namespace runner {

// With PELK_UI_STALL_LOG_MS=N in the environment, a 1 ms timer on the UI thread writes
// one stderr line "pelk_player: UI thread stalled M ms" whenever it was kept from
// running for more than N ms: the window's responsiveness, seen from outside the
// process. Without it, nothing runs.
void logUiStallsFromEnvironment();

}  // namespace runner
