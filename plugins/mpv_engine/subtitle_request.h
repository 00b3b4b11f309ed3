#pragma once

#include <optional>
#include <string>

namespace plugins::mpv {

// A subtitle the app hands the engine through the add-subtitle option.
struct SubtitleRequest {
    std::string id;
    std::string context;
    // What mpv loads: a local file, or the text itself as an in-memory stream.
    std::string source;
};

// Reads the option's JSON text. Only local files are accepted as addresses: the app
// downloads remote subtitles first, and mpv must not be sent to fetch anything else.
std::optional<SubtitleRequest> parseSubtitleRequest(const std::string& optionValue);

}  // namespace plugins::mpv
