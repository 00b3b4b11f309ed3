#pragma once

#include "pelk_video_paly/stat/stat.h"

namespace pelk {

// Statistics of the episode feature.
struct EpisodeStat {
    // The next episode started by itself at the end of a video.
    static Stat autoPlaySuccess() {
        return {.arg1 = "tvplay_auto_success",
                .c = "function",
                .d = "tvplay_auto_success",
                .eventId = EventId::custom19999};
    }
};

}  // namespace pelk
