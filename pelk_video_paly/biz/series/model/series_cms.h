#pragma once

#include <string>
#include <vector>

namespace pelk {

// Remote settings of the series feature.
struct SeriesCMS {
    // The series sources that are backups of the user's own devices or chats: their
    // videos are listed newest first by shooting time instead of by name.
    static std::vector<std::string> backupSrcList();
};

}  // namespace pelk
