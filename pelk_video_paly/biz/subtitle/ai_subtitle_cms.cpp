/*
 * Reads the remote configuration values for AI subtitles, each with a local fallback: on for the
 * service and for reselecting the default language, off for bilingual display.
 */
#include "pelk_video_paly/biz/subtitle/ai_subtitle_cms.h"

#include <optional>

#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/store/effects/remote_config.h"
#include "toolkit/core/singletons.h"

namespace pelk {

namespace {
struct AISubtitleHostCache {
    std::optional<std::string> host;
};
}  // namespace

std::string AISubtitleCMS::aiSubtitleHost() {
    auto& cache = toolkit::Singleton<AISubtitleHostCache>::instance().host;
    if (!cache) {
        const std::string remote = remoteText("cloud_aisubtitle_server_host");
        // An empty remote text counts as not set. Whichever host is chosen fills the cache, so a
        // later remote change is not picked up.
        cache = remote.empty() ? Config::noteApiHost() : remote;
    }
    return *cache;
}

bool AISubtitleCMS::aiSubtitleEnable() {
    return remoteBool("cloud_aisubtitle_enable", true);
}

bool AISubtitleCMS::bilingualEnable() {
    return remoteBoolOnce("ai_subtitle_bilingual_enable", false);
}

bool AISubtitleCMS::forceReSelectDefaultLanguageEnable() {
    return remoteBool("cloud_aisubtitle_force_reselect_def_enable", true);
}

}  // namespace pelk
