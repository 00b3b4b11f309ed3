/*
 * Encodes first and writes only on success, so a value that cannot be encoded leaves the stored
 * one untouched.
 */
#include "pelk_video_paly/store/effects/preferences_json.h"

#include "pelk_video_paly/utils/tools.h"

namespace pelk {

toolkit::Task<bool> setJSON(std::shared_ptr<toolkit::Preferences> prefs, std::string key,
                            toolkit::Json value) {
    auto text = tryJSONEncode(value);
    if (!text) co_return false;
    const bool ok = co_await prefs->setString(key, std::move(*text));
    co_return ok;
}

}  // namespace pelk
