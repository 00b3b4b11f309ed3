#pragma once

#include <cstdint>
#include <string>

#include "toolkit/async/task.h"

namespace pelk {

// Keeps the `maximum` most recently used subtitle files of the folder and deletes the
// others. Only the subtitle cache folder is ever pruned, and only the files and links
// directly in it (a link goes as a link; its target stays). At least one file is
// kept: the newest one may be the file just handed to the engine. False when the
// folder could not be pruned.
[[nodiscard]] toolkit::Task<bool> checkPruneSubtitleFileCache(std::string directory, std::int64_t maximum);

}  // namespace pelk
