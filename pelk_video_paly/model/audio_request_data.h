#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/model/audio_request_data_list.h"
#include "toolkit/json/json_fwd.h"

namespace pelk {

using toolkit::Json;

struct EventExtra {
    std::optional<std::int64_t> playProgress;

    static EventExtra fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const EventExtra&) const = default;
};

// The audio file being played: a play-list entry plus what playing it needs. Sliced to
// its base, or written and read back as one, it becomes the play-list entry.
struct AudioRequestData : AudioRequestDataList {
    std::optional<std::string> audioUrl;  // the address to play
    EventExtra eventExtra;                // required

    static AudioRequestData fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const AudioRequestData&) const = default;
};

}  // namespace pelk
