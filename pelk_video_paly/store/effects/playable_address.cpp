/*
 * Decides which addresses and subtitle requests may go to the engine, and logs the refused ones
 * with secrets masked. Both checks name what is allowed and refuse the rest, so an unknown scheme
 * needs no rule of its own.
 */
#include "pelk_video_paly/store/effects/playable_address.h"

#include "pelk_video_paly/model/subtitle_data/subtitle_cache.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/log_category.h"
#include "toolkit/core/redact.h"
#include "toolkit/json/json_parse.h"

namespace pelk {

bool isPlayableAddress(const std::string& url, const MediaSource& source) {
    if (CommonUtil::isNetworlUrl(url)) return true;
    // The match is exact, character for character. The check for an empty path keeps an empty url
    // from matching an empty filePath.
    return source.filePath && !source.filePath->empty() && url == *source.filePath;
}

void logRefusedAddress(const std::string& url) {
    qCWarning(lcPlayback, "not opened: %s is neither a web address nor the shell's file",
              toolkit::redact(url).c_str());
}

namespace {

// A plain absolute path directly inside the subtitle cache; no URL form of it.
bool isCachedSubtitleFile(const std::string& path) {
    const auto cacheDir = subtitleCacheDir();
    // Without a cache folder no file qualifies.
    return cacheDir && isDirectlyInFolder(*cacheDir, path);
}

}  // namespace

bool isLoadableSubtitle(const std::string& request) {
    const auto json = toolkit::tryParseJson(request);
    bool loadable = false;
    std::string address;
    if (json && json->is_object()) {
        const auto url = json->find("subtitle_url");
        const auto content = json->find("subtitle_content");
        // The mere presence of subtitle_url decides the branch: {"subtitle_url": null,
        // "subtitle_content": "x"} is refused, because the content counts only when the url key is
        // absent.
        if (url != json->end()) {
            address = url->is_string() ? url->get<std::string>() : url->dump();
            loadable = url->is_string() && isCachedSubtitleFile(address);
        } else {
            loadable = content != json->end() && content->is_string();
        }
    }
    if (!loadable) {
        qCWarning(lcPlayback, "subtitle not loaded: %s is not a file of the subtitle cache",
                  address.empty() ? "the request" : toolkit::redact(address).c_str());
    }
    return loadable;
}

}  // namespace pelk
