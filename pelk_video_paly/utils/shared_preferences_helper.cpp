#include "pelk_video_paly/utils/shared_preferences_helper.h"

#include "toolkit/core/singletons.h"
#include "toolkit/prefs/preferences.h"

namespace pelk {

// The store is asked for on every call rather than kept: it is opened once by the
// platform layer anyway, and a kept pointer would outlive a store that was replaced.
toolkit::Task<void> SharedPreferencesHelper::put(std::string key, Json value) {
    auto prefs = co_await toolkit::Preferences::getInstance();
    if (!value.is_string()) co_return;
    co_await prefs->setString(key, value.get<std::string>());
}

toolkit::Task<Json> SharedPreferencesHelper::get(std::string key, JsonKind expected) {
    auto prefs = co_await toolkit::Preferences::getInstance();
    auto stored = prefs->get(key);
    if (!stored || stored->is_null() || !isJsonKind(*stored, expected)) co_return Json("");
    co_return std::move(*stored);
}

SharedPreferencesHelper& sharedPreferences() {
    return toolkit::Singleton<SharedPreferencesHelper>::instance();
}

}  // namespace pelk
