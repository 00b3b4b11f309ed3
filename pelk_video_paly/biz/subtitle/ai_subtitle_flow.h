#pragma once

#include <optional>
#include <string>

#include "pelk_video_paly/biz/subtitle/ai_subtitle_item.h"
#include "pelk_video_paly/biz/subtitle/video_subtitle_state.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "toolkit/async/task.h"

namespace pelk {

// Asks the AI subtitle service what it offers for the video and puts the answer, with
// the file's history and the user's bilingual setting, into the subtitle slice. A
// video the service cannot subtitle (or a failed request) leaves the slice alone. The
// file's last AI subtitle is used again when the user left it on.
AppThunk checkSubtitleTranslate(std::string fid);

// The user (or the history) chose an AI subtitle: it becomes the pending track, the
// other AI items stop polling, and its task is submitted (or, reused from the history,
// its result fetched).
AppThunk handleSubtitleLanguageSelected(std::optional<VideoSubtitleState> slice, AISubtitleItemPtr item,
                                        bool isFromAutoUse = false);

// The user clicked an AI subtitle already asked for: a finished one shows at once, a
// generating one that is being polled only says so, any other is submitted again.
AppThunk clickAISubtitleItem(AISubtitleItemPtr item);

// No subtitle shows any more; an AI subtitle shown is not reused for the file.
AppThunk closeSubtitle();

// Whether the file uses the item again next time; stored in the history. An item not
// submitted yet has no file and is left alone.
[[nodiscard]] toolkit::Task<void> enableAutoUseAI(AISubtitleItemPtr item, bool enable);

}  // namespace pelk
