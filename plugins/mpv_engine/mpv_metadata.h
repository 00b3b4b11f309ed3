#pragma once

#include <optional>
#include <string>

#include "toolkit/json/json.h"

namespace plugins::mpv {

// Track kinds as the app reads them from the metadata.
inline constexpr int kVideoTrack = 1;
inline constexpr int kAudioTrack = 2;
inline constexpr int kSubtitleTrack = 3;

// The metadata object the app parses, from mpv's "track-list": one entry per track
// with the index the app later sends to select it (mpv's per-kind track id).
toolkit::Json metaDataOf(const toolkit::Json& trackList);

// The id of the newest external subtitle track loaded from `source`.
std::optional<std::int64_t> addedSubtitleId(const toolkit::Json& trackList, const std::string& source);

}  // namespace plugins::mpv
