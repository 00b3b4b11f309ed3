#pragma once

#include <optional>
#include <string>

#include "pelk_video_paly/model/json_number.h"
#include "toolkit/json/json_fwd.h"

namespace pelk {

using toolkit::Json;

// The audio of a stream.
struct Audio {
    std::optional<Number> duration;
    // The service always writes this as a real; an integer means a reply we do not understand.
    std::optional<double> bitrate;
    std::optional<std::string> codec;
    std::optional<Number> channels;

    static Audio fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const Audio&) const = default;
};

// The media description of a file; a stream starts with the same description.
struct Meta {
    std::optional<Number> duration;  // seconds
    std::optional<Number> size;
    std::optional<std::string> format;
    std::optional<Number> width;   // pixels
    std::optional<Number> height;  // pixels
    std::optional<Number> bitrate;
    std::optional<std::string> codec;
    std::optional<Number> fps;
    std::optional<Number> rotate;

    static Meta fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const Meta&) const = default;
};

// The stream of one clarity.
struct VideoInfo : Meta {
    std::optional<Audio> audio;
    std::optional<Number> updateTime;
    std::optional<std::string> url;         // the address to play
    std::optional<std::string> resolution;  // clarity id
    std::optional<std::string> hlsType;
    std::optional<bool> success;
    std::optional<bool> finish;

    static VideoInfo fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const VideoInfo&) const = default;
};

}  // namespace pelk
