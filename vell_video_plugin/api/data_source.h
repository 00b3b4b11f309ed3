/*
 * Describes one media source for the engine: its kind, its location and the playback settings sent
 * along with it.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

namespace vell {

enum class DataSourceType { asset = 0, network = 1, file = 2, qorv = 3 };

enum class VideoFormat { dash = 0, hls = 1, ss = 2, other = 3 };

const char* videoFormatWireText(VideoFormat format);

using StringMap = std::map<std::string, std::string>;

// One source as the engine's "create" call describes it.
struct DataSource {
    // Decides which fields are sent: asset and package for an asset, uri and formatHint for
    // network and qorv, uri without a hint for a file.
    DataSourceType sourceType = DataSourceType::network;
    std::optional<std::string> uri;
    std::optional<VideoFormat> formatHint;
    std::optional<std::string> asset;
    std::optional<std::string> package;
    bool isSystemPlayer = false;
    std::optional<StringMap> headers;
    bool multiPlayer = false;
    StringMap option;
};

}  // namespace vell
