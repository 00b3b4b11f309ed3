#pragma once

#include "pelk_video_paly/model/audio_request_data.h"
#include "pelk_video_paly/store/app_store.h"
#include "toolkit/async/task.h"

namespace pelk {

// The audio files beside the current one in its folder, into the audio slice with the
// current file's index. Without `requestPlaylist`, when a half cannot be had or when
// the halves do not meet at the current file, the list is the current file alone.
// Fails (and stores nothing) when a reply cannot be read.
[[nodiscard]] toolkit::Task<void> audioPlayList(AppStore& store, AudioRequestData current,
                                                bool requestPlaylist);

}  // namespace pelk
