/*
 * Reads and writes the bilingual choice as JSON text in the preferences and holds the copy in use.
 * Loading returns a value without touching that copy, so the caller has to assign it; saving
 * writes just the object it is called on.
 */
#include "pelk_video_paly/biz/subtitle/ai_subtitle_setting.h"

#include "pelk_video_paly/biz/subtitle/ai_subtitle_cms.h"
#include "pelk_video_paly/utils/shared_preferences_helper.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/singletons.h"
#include "toolkit/json/json_parse.h"

namespace pelk {

namespace {

constexpr const char* kSettingKey = "subtitle_ai_setting";

struct SettingHolder {
    AISubtitleSetting setting{.enableBilingual = AISubtitleCMS::bilingualEnable()};
};

}  // namespace

toolkit::Task<AISubtitleSetting> AISubtitleSetting::load() {
    const toolkit::Json stored = co_await sharedPreferences().get(kSettingKey, JsonKind::text);
    // A value that is not a string counts as nothing stored and gives the remote default.
    const std::string text = stored.is_string() ? stored.get<std::string>() : std::string();
    if (text.empty()) co_return AISubtitleSetting{.enableBilingual = AISubtitleCMS::bilingualEnable()};
    toolkit::Json json;
    try {
        json = toolkit::parseJson(text);
    } catch (const std::exception&) {
        // Text that cannot be parsed is treated as an object without the flag, which reads as
        // false; the remote default applies only when there is no text.
        json = toolkit::Json::object();
    }
    co_return AISubtitleSetting{.enableBilingual = ToolsExt::getBool(json, "enableBilingual")};
}

toolkit::Task<void> AISubtitleSetting::save() const {
    std::string key = kSettingKey;
    toolkit::Json text = toolkit::Json{{"enableBilingual", enableBilingual}}.dump();
    co_await sharedPreferences().put(std::move(key), std::move(text));
}

AISubtitleSetting& aiSubtitleSetting() {
    return toolkit::Singleton<SettingHolder>::instance().setting;
}

}  // namespace pelk
