#pragma once

#include "toolkit/async/task.h"
#include "toolkit/json/json.h"

namespace pelk {

// The shell's requests to the audio window. Numbers arrive as texts; a missing or
// malformed one fails the request before anything happens.
[[nodiscard]] toolkit::Task<toolkit::Json> audioChanged(toolkit::Json data);
[[nodiscard]] toolkit::Task<toolkit::Json> audioPlay(toolkit::Json data);
[[nodiscard]] toolkit::Task<toolkit::Json> audioPause(toolkit::Json data);
[[nodiscard]] toolkit::Task<toolkit::Json> audioSeekTo(toolkit::Json data);
[[nodiscard]] toolkit::Task<toolkit::Json> audioSetSpeed(toolkit::Json data);
[[nodiscard]] toolkit::Task<toolkit::Json> audioSetVolume(toolkit::Json data);

}  // namespace pelk
