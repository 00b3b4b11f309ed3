#pragma once

#include "pelk_video_paly/stat/stat.h"

namespace pelk {

// Statistics of the AI summary tab.
struct AISummaryStat {
    // The tab's entry can be shown for the video.
    static Stat expoTabAISummary() {
        return {.arg1 = "tabbar_ai_summary", .c = "tabbar", .d = "ai_summary", .eventId = EventId::exposure};
    }
    // What a check or a finished task brought.
    static Stat customLoadingResult() {
        return {.arg1 = "ai_summary_loading_result",
                .c = "ai_summary",
                .d = "loading_result",
                .eventId = EventId::custom19999};
    }
};

}  // namespace pelk
