#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/model/audio_request_data_list.h"
#include "pelk_video_paly/model/reply_envelope.h"
#include "toolkit/json/json_fwd.h"

namespace pelk {

using toolkit::Json;

// The reply envelope of the audio play-list request. As with AudioData, data and
// metadata are read only on success and have no value otherwise.
struct AudioListData : ReplyEnvelope {
    struct Metadata {
        std::optional<std::int64_t> size;
        std::optional<std::int64_t> count;

        static Metadata fromJson(const Json& json);
        Json toJson() const;
        bool operator==(const Metadata&) const = default;
    };

    std::optional<std::vector<AudioRequestDataList>> data;  // required on success, in the service's order
    std::optional<Metadata> metadata;                       // required on success

    static AudioListData fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const AudioListData&) const = default;
};

}  // namespace pelk
