#pragma once

#include <string>

namespace pelk {

// Font sizes of the on-screen subtitle text by size key ("small", "default", "middle",
// "large").
struct SubtitleFontSize {
    // `large`: the window is maximised or the video full screen; `bilingual`: the
    // AI subtitle shown has two languages. An unknown key gives 28.
    static double textFontSize(const std::string& key, bool large, bool bilingual);
};

}  // namespace pelk
