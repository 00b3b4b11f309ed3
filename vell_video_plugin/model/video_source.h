#pragma once

#include <optional>
#include <string>

#include "vell_video_plugin/api/data_source.h"

namespace vell {

enum class PanelType { defaultPanel = 0, noPanel = 1 };

// What one player plays and how. Immutable: changes go through copyWith.
struct VideoSource {
    std::optional<std::string> title;
    std::string url;
    DataSourceType type = DataSourceType::network;
    std::optional<bool> autoPlay;
    std::optional<StringMap> headers;
    std::optional<bool> mute;
    int start = 0;  // seconds; 0 plays from the beginning
    StringMap options;
    PanelType panelType = PanelType::defaultPanel;
    // Presentation and statistics switches of the kit; this app keeps their defaults.
    bool isLooping = false;
    bool needStat = true;
    std::string cover;

    VideoSource copyWith(std::optional<bool> newMute = std::nullopt) const {
        VideoSource next = *this;
        if (newMute) next.mute = newMute;
        next.panelType = PanelType::defaultPanel;
        return next;
    }

    bool operator==(const VideoSource&) const = default;
};

}  // namespace vell
