#pragma once

#include <string>

#include "toolkit/json/json.h"

namespace pelk {

// The player settings of one signed-in user. Readers change the fields in place and
// then save them through the manager.
struct VideoUserSetting {
    bool enableAutoPlayNextSeries = true;
    bool enableShowSliderSection = true;
    bool enableShowSliderNoteMark = true;
    bool enableShowHDREnhancement = true;
    bool enableShowHDRTips = true;
    double volume = 40.0;

    // Lenient: a stored object without "autoPlayNextSeries" or "showSliderSection"
    // reads them as off (older windows wrote no such keys and had the features off).
    static VideoUserSetting fromJson(const toolkit::Json& json);
    toolkit::Json toJson() const;
    std::string toString() const;
    bool operator==(const VideoUserSetting&) const = default;
};

}  // namespace pelk
