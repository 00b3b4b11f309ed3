#pragma once

#include <string>

#include "pelk_video_paly/utils/tools.h"
#include "toolkit/async/task.h"
#include "toolkit/json/json_fwd.h"

namespace pelk {

// A thin wrapper over the platform preference store that keeps texts only.
class SharedPreferencesHelper {
public:
    // Stores a text under the key; a value of any other kind is ignored.
    [[nodiscard]] toolkit::Task<void> put(std::string key, Json value);
    // The stored value; the empty text "" when absent or not of the expected kind.
    [[nodiscard]] toolkit::Task<Json> get(std::string key, JsonKind expected = JsonKind::any);
};

// The process-wide helper.
SharedPreferencesHelper& sharedPreferences();

}  // namespace pelk
