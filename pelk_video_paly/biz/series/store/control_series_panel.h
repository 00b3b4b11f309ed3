#pragma once

#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// Opens the side panel on the series tab, or closes the panel (normal style).
AppThunk controlSeriesPanel(bool show);

}  // namespace pelk
