#pragma once

#include <string>
#include <vector>

namespace pelk {

// The remote switches that govern carrying choices over, and the language alias
// groups. Each is read once per process, at its first use.
struct VideoUserInheritCMS {
    static bool enableInheritInSeries();
    static bool enableInheritInSameDir();
    static bool enableInheritResolution();
    static bool enableInheritAudio();
    static bool enableInheritSubtitle();

    // Groups of texts that name the same language.
    static const std::vector<std::vector<std::string>>& inheritMatchLanguageGroup();
    static const std::vector<std::vector<std::string>>& defaultLanguageGroups();
};

}  // namespace pelk
