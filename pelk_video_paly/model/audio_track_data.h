#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/json/json_fwd.h"

namespace pelk {

using toolkit::Json;

// One audio track of the playing video, as the engine's metadata describes it.
struct AudioTrackInfo {
    std::optional<std::int64_t> index;  // the engine's track index
    std::optional<std::string> title;
    std::optional<std::string> language;

    // Throws toolkit::TypeError for a key of the wrong kind.
    static AudioTrackInfo fromMetaJson(const Json& json);
    // The title, or "unknown" when there is none to show.
    std::string displayName() const;
    std::string toString() const;
    bool operator==(const AudioTrackInfo&) const = default;
};

// The audio tracks of the playing video and the chosen one.
struct AudioTrackData {
    std::optional<std::int64_t> curIndex = 0;    // engine track index of the chosen track
    std::vector<AudioTrackInfo> audioTrackList;  // in the engine's order

    // Only the entries of "tracks" whose "track_type" is 2 are audio tracks. Throws
    // toolkit::TypeError when "tracks" is not a list or one of its entries not a map.
    static AudioTrackData fromMetaJson(const Json& json);
    // An absent index keeps the current one.
    AudioTrackData copyWith(std::optional<std::int64_t> index = std::nullopt) const;
    bool operator==(const AudioTrackData&) const = default;
};

}  // namespace pelk
