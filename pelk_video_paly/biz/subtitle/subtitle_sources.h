#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pelk_video_paly/model/subtitle_data/subtitle_data.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "toolkit/json/json.h"

namespace pelk {

// Puts the subtitle tracks of the engine metadata into the subtitle slice; a video
// without any leaves the slice alone. Throws toolkit::TypeError on metadata whose
// tracks cannot be read.
void handleInlineSubtitles(const toolkit::Json& metaData);

// Called with the page a request loaded, or none when it could not be loaded.
using SubtitlePageCallback = std::function<void(const std::optional<SubtitleData>&)>;

// Loads the folder's next page of subtitle files and appends it to the slice. An
// empty page changes nothing, so the next request asks for the same page again.
// Nothing at all (not even the callback) for an absent or empty folder id.
AppThunk handleRequestNextPageExtenalSubtitle(std::optional<std::string> folderId,
                                              SubtitlePageCallback onComplete = {});

}  // namespace pelk
