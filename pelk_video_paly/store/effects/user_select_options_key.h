#pragma once

#include <optional>
#include <string>

namespace pelk {

// What decides where a video's choices are remembered.
struct UserSelectKeySource {
    // Present when the series data of the current video is loaded.
    std::optional<std::string> seriesId;
    std::optional<std::string> selectedTabId;
    std::string parentFolderId;
};

// "<series>_<tab>" (the series id again without a selected tab), else the folder
// when choices may follow a folder, else none; none at all when carrying choices
// over is switched off.
std::optional<std::string> userSelectOptionsKey(const UserSelectKeySource& source);

}  // namespace pelk
