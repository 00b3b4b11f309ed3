/*
 * Answers which user choices may be carried over and which texts name the same language, from
 * remote configuration. The switches are plain lookups by key. The language groups are parsed and
 * checked on first use, replaced by the built-in groups if they do not pass, and then kept in a
 * process-wide cache.
 */
#include "pelk_video_paly/store/effects/video_user_inherit_cms.h"

#include <optional>

#include "pelk_video_paly/store/effects/remote_config.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

// Unset means not read yet; once filled it holds either the remote or the built-in groups.
struct InheritGroupsCache {
    std::optional<std::vector<std::vector<std::string>>> groups;
};

// The remote groups, or nothing when the value is not a non-empty map of text lists.
std::optional<std::vector<std::vector<std::string>>> remoteLanguageGroups() {
    const auto value = remoteConfig().getValue("flutter_inherit_match_lanague");
    if (!value.is_object() || value.empty()) return std::nullopt;
    std::vector<std::vector<std::string>> groups;
    for (const auto& [name, list] : value.items()) {
        // One bad entry rejects the whole value: {"a": ["中文"], "b": "English"} gives nothing, not
        // just group a. The map's names are dropped and only the lists are kept.
        if (!list.is_array()) return std::nullopt;
        std::vector<std::string> group;
        for (const auto& text : list) {
            if (!text.is_string()) return std::nullopt;
            group.push_back(text.get<std::string>());
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace

bool VideoUserInheritCMS::enableInheritInSeries() {
    return remoteBoolOnce("flutter_inherit_in_series_enable", true);
}
bool VideoUserInheritCMS::enableInheritInSameDir() {
    return remoteBoolOnce("flutter_inherit_in_same_dir_enable", true);
}
bool VideoUserInheritCMS::enableInheritResolution() {
    return remoteBoolOnce("flutter_inherit_resolution_enable", true);
}
bool VideoUserInheritCMS::enableInheritAudio() {
    return remoteBoolOnce("flutter_inherit_audio_enable", true);
}
bool VideoUserInheritCMS::enableInheritSubtitle() {
    return remoteBoolOnce("flutter_inherit_subtitle_enable", true);
}

const std::vector<std::vector<std::string>>& VideoUserInheritCMS::defaultLanguageGroups() {
    // Built on the first call and kept for the life of the process, so the reference returned
    // stays valid.
    static const std::vector<std::vector<std::string>> groups = {
        {"简体中文", "普通话", "hanyu", "Simplified Chinese", "Mandarin", "Standard Chinese", "中文", "国语",
         "中字", "华语"},
        {"上海话", "Shanghainese", "hu", "申语"},
        {"Cantonese", "yue", "广东话", "白话", "广州话", "广东省话", "粤語（繁体字）", "廣東話（繁体字）",
         "粵方言", "廣州話（繁体字）", "香港话（在香港常用）", "廣府話（繁体字，广府地区）", "粤语"},
        {"English", "yingyu", "英文", "Anglo-Saxon", "英文书写（书写形式）", "英文语言（语言）",
         "英语口语（口语形式）", "美国英语（American English）", "英国英语（British English）"},
        {"Japanese", "riyu", "日语", "Japanese Language", "日本话", "日本言", "和语", "日本語",
         "和文（书面形式）", "大和言葉（历史背景）"},
    };
    return groups;
}

const std::vector<std::vector<std::string>>& VideoUserInheritCMS::inheritMatchLanguageGroup() {
    auto& cache = toolkit::Singleton<InheritGroupsCache>::instance();
    // Remote groups replace the built-in ones entirely; the two are not merged. The cache is not
    // refilled afterwards, so later remote changes have no effect here and returned references
    // stay usable.
    if (!cache.groups) cache.groups = remoteLanguageGroups().value_or(defaultLanguageGroups());
    return *cache.groups;
}

}  // namespace pelk
