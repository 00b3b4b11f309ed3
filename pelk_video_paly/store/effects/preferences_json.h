#pragma once

#include <memory>
#include <string>

#include "toolkit/async/task.h"
#include "toolkit/json/json.h"
#include "toolkit/prefs/preferences.h"

namespace pelk {

// Stores the JSON text of a value under the key; a value that cannot be encoded
// stores nothing (false). Keeps the store alive until written,
// so callers may start it without waiting.
[[nodiscard]] toolkit::Task<bool> setJSON(std::shared_ptr<toolkit::Preferences> prefs, std::string key,
                                          toolkit::Json value);

}  // namespace pelk
