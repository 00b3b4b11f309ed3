#pragma once

#include "toolkit/async/task.h"

namespace pelk {

// The user's AI subtitle display choice, kept in the preferences under
// "subtitle_ai_setting".
struct AISubtitleSetting {
    bool enableBilingual = false;

    // The stored setting; the remote default when nothing is stored.
    [[nodiscard]] static toolkit::Task<AISubtitleSetting> load();
    // Stores the setting as the JSON text {"enableBilingual": bool}.
    [[nodiscard]] toolkit::Task<void> save() const;
};

// The setting in use; the remote default until the first check loads the stored one.
AISubtitleSetting& aiSubtitleSetting();

}  // namespace pelk
