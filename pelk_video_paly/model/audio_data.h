#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/model/audio_request_data.h"
#include "pelk_video_paly/model/reply_envelope.h"
#include "toolkit/json/json.h"

namespace pelk {

using toolkit::Json;

// The reply envelope of the audio play-information request. A failed reply carries
// whatever the service put beside its code, so data and metadata are read only on
// success and have no value otherwise: check `code` before using them.
struct AudioData : ReplyEnvelope {
    // Its contents are not used; only its kind is checked.
    struct Metadata {
        static Metadata fromJson(const Json& json);
        Json toJson() const { return Json::object(); }
        bool operator==(const Metadata&) const = default;
    };

    std::optional<AudioRequestData> data;  // required on success
    std::optional<Metadata> metadata;      // present on success, even when the key is absent

    static AudioData fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const AudioData&) const = default;
};

}  // namespace pelk
