#pragma once

#include "pelk_video_paly/model/subtitle_data/subtitle_info.h"
#include "toolkit/async/task.h"

namespace pelk {

// Hands a subtitle to the engine through the video manager: an AI subtitle's text, or
// a cloud file from the cache folder. A cached file of the listed size (any size when
// the listing gave none) counts as used now; any other is downloaded first when
// `triggerDownload`, else the load fails. A file without a place in the cache folder
// fails at once. The cache folder is pruned after each load of a file.
void handleLoadSubtitleContent(const SubtitleInfoPtr& subtitle, bool triggerDownload = true);

// Resolves the file's download address, downloads it into its cache path and loads it
// once more; any failure fails the load.
[[nodiscard]] toolkit::Task<void> handleDownloadSubtitleFile(SubtitleInfoPtr subtitle);

}  // namespace pelk
