#pragma once

#include <string>

#include "pelk_video_paly/store/window_thunks.h"

namespace pelk {

// Asks the AI subtitle service what it offers for the video and puts the answer, with
// the file's history and the user's bilingual setting, into the subtitle slice. A
// video the service cannot subtitle (or a failed request) leaves the slice alone.
AppThunk checkSubtitleTranslate(std::string fid);

}  // namespace pelk
