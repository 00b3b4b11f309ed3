#pragma once

#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// Turns the two-language display of AI translations on or off and remembers it. A
// finished translation is fetched again in the new form once the switch has been
// left alone for a second, and replaces the one shown.
AppThunk changeBilingualSubtitle(bool enable);

}  // namespace pelk
