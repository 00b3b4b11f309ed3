/*
 * Holds ready-made records in the form StatService::report() takes: arg1, then c, d and the event
 * id. The three "function_hdr" records differ just in the event id, which decides the shell call
 * each one ends in.
 */
#pragma once

#include "pelk_video_paly/stat/stat.h"

namespace pelk {

// The statistic records of the video window's title bar.
struct PlayerStat {
    static inline const Stat hdrCustom{"function_hdr", "function", "hdr", EventId::custom19999};
    static inline const Stat hdrTipsExposure{"hdr_intro_bubble", "hdr", "intro_bubble", EventId::exposure};
    static inline const Stat hdrClick{"function_hdr", "function", "hdr", EventId::click};
    static inline const Stat hdrExposure{"function_hdr", "function", "hdr", EventId::exposure};
    static inline const Stat clickDown{"download", "function", "download", EventId::click};
    static inline const Stat clickDel{"del", "function", "del", EventId::click};
    static inline const Stat clickShare{"share", "function", "share", EventId::click};
};

}  // namespace pelk
