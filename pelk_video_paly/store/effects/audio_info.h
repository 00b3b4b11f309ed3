#pragma once

#include <exception>
#include <optional>
#include <string>

#include "pelk_video_paly/model/audio_request_data.h"
#include "pelk_video_paly/store/app_store.h"
#include "toolkit/async/task.h"

namespace pelk {

// The audio file's play information: its identity goes into the video slice (the
// audio window keeps the current file there) and the shell's common parameters.
// Never fails its caller: after an error log it ends with no record.
[[nodiscard]] toolkit::Task<std::optional<AudioRequestData>> audioInfo(AppStore& store, std::string fid);

// A remembered time that leaves less than a short tail (5, 10, 30 or 60 s, growing
// with the duration) starts the file from 0. Throws toolkit::TypeError when the
// record has no duration or no remembered time.
void applyAudioResumeRule(AudioRequestData& record);

// Logs a failure of the audio calls to the monitor: a request failure as "HTTPError"
// with its reply's text when the server answered, anything else as "unknow".
void logAudioFailure(std::exception_ptr error);

}  // namespace pelk
