#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "pelk_video_paly/store/effects/kestel_options.h"

namespace pelk {

// What the engine adapter needs to play the chosen clarity of a video.
struct PlayInfo {
    std::string url;
    std::int64_t start = 0;  // seconds
    std::string title;
    KestelOptions headers;  // "cookie" and "referer"
    std::optional<std::string> supportsFormat;

    // "title:start", for logs.
    std::string toString() const { return title + ":" + std::to_string(start); }
    bool operator==(const PlayInfo&) const = default;
};

// The end of one play-information load. `cancelled`: a newer load took its place, and
// this one wrote nothing after that.
// Not an aggregate: g++ 12 destroys a braced aggregate temporary in co_return twice.
struct PlayInfoResult {
    PlayInfoResult() = default;
    explicit PlayInfoResult(PlayInfo ready) : info(std::move(ready)) {}
    static PlayInfoResult cancel() {
        PlayInfoResult out;
        out.cancelled = true;
        return out;
    }

    std::optional<PlayInfo> info;
    bool cancelled = false;
};

}  // namespace pelk
