#pragma once

#include "pelk_video_paly/stat/stat.h"

namespace pelk {

// Statistics of the episode feature.
struct EpisodeStat {
    // The auto-play alert shows, once per video.
    static Stat exposureAutoPlayAlert() {
        return {.arg1 = "tvplay_auto", .c = "function", .d = "tvplay_auto", .eventId = EventId::exposure};
    }
    // The next-episode button or the alert's play button.
    static Stat clickQuickSwitch() {
        return {.arg1 = "tvplay_bottom_change",
                .c = "function",
                .d = "tvplay_bottom_change",
                .eventId = EventId::click};
    }
    // The next episode started by itself at the end of a video.
    static Stat autoPlaySuccess() {
        return {.arg1 = "tvplay_auto_success",
                .c = "function",
                .d = "tvplay_auto_success",
                .eventId = EventId::custom19999};
    }
};

}  // namespace pelk
