#pragma once

#include "pelk_video_paly/model/subtitle_data/subtitle_info.h"

namespace pelk {

// Points a subtitle file at its place in its cache folder, unless it has a path. Only
// the file's own name is used, so a name from the cloud never leaves the folder.
void checkFilePath(SubtitleInfo& subtitle);

// Hands a subtitle whose text or file is at hand to the video manager to add to the
// engine; one that is neither fails its load.
void handleLoadSubtitleContent(const SubtitleInfoPtr& subtitle);

}  // namespace pelk
