#pragma once

#include <optional>
#include <string>

#include "pelk_video_paly/store/effects/kestel_engine.h"
#include "pelk_video_paly/store/effects/playback_host.h"

namespace pelk {

// Switches the playing video to another clarity: remembers it, refreshes the video
// slice, reopens the source at the current second and marks the new index playing.
// Without headers the play cookies and the environment's referer are sent.
[[nodiscard]] toolkit::Task<void> handleToggleDataSource(
    PlaybackHost& host, KestelEngine& engine, int index, std::string url,
    std::optional<std::string> clarity = std::nullopt, std::optional<KestelOptions> headers = std::nullopt,
    std::optional<std::string> supportsFormat = std::nullopt);

// A new business origin for the shell's statistics, the media source and the engine.
[[nodiscard]] toolkit::Task<void> updateBusinessType(PlaybackHost& host, KestelEngine& engine,
                                                     std::string from);

}  // namespace pelk
