#pragma once

#include <cstdint>
#include <optional>

#include "pelk_video_paly/model/audio_track_data.h"
#include "pelk_video_paly/store/effects/video_user_inherit_options.h"
#include "toolkit/json/json.h"

namespace pelk {

// Stores the engine's audio tracks with the one it plays marked, announces the
// track list, and reports whether the remembered track was carried over.
void initAudioTracks(const AudioTrackData& data, std::int64_t currentIndex,
                     const std::optional<AudioTrackInfo>& matched,
                     const std::optional<UserInheritTrackInfo>& remembered, const toolkit::Json& bizArgs);

}  // namespace pelk
