#pragma once

#include <string>

namespace pelk {

// How the window reached the video it plays.
enum class VideoFromType { main, seriesPanel, toolbarNext, nextDialogPlay };

// The qualified name ("VideoFromType.main"), as log lines show it.
std::string toString(VideoFromType type);

}  // namespace pelk
