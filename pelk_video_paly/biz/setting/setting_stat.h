/*
 * Defines the shared event records for the settings button and its panel; panelExpo and panelClick
 * differ only in their event id.
 */
#pragma once

#include "pelk_video_paly/stat/stat.h"

namespace pelk {

// Statistics of the player settings.
struct SettingStat {
    static inline const Stat entryExpo{"set", "function", "display", EventId::exposure};
    static inline const Stat panelExpo{"set_panel", "function", "set_panel", EventId::exposure};
    static inline const Stat panelClick{"set_panel", "function", "set_panel", EventId::click};
};

}  // namespace pelk
