#pragma once

#include <optional>
#include <string>

#include "pelk_video_paly/store/effects/kestel_engine.h"
#include "pelk_video_paly/store/effects/playback_host.h"
#include "pelk_video_paly/store/effects/video_user_setting_manager.h"

namespace pelk {

// Switches the playing video to another clarity: remembers it, refreshes the video
// slice, reopens the source at the current second and marks the new index playing.
// Without headers the play cookies and the environment's referer are sent.
[[nodiscard]] toolkit::Task<void> handleToggleDataSource(
    PlaybackHost& host, KestelEngine& engine, int index, std::string url,
    std::optional<std::string> clarity = std::nullopt, std::optional<KestelOptions> headers = std::nullopt,
    std::optional<std::string> supportsFormat = std::nullopt);

// Switches to entry `index` of the free-trial clarity list of the file; a request
// that gives no answer changes nothing.
[[nodiscard]] toolkit::Task<void> handleFreeLimit(PlaybackHost& host, KestelEngine& engine, int index,
                                                  std::string fid);

// Saves the HDR enhancement setting, sets it in the engine and, with `isReLoad`,
// reopens the current clarity so that the engine applies it.
[[nodiscard]] toolkit::Task<void> handleHDRSwitch(PlaybackHost& host, KestelEngine& engine,
                                                  VideoUserSettingManager& settings, bool enable,
                                                  bool isReLoad = true);

// A new business origin for the shell's statistics, the media source and the engine.
[[nodiscard]] toolkit::Task<void> updateBusinessType(PlaybackHost& host, KestelEngine& engine,
                                                     std::string from);

}  // namespace pelk
