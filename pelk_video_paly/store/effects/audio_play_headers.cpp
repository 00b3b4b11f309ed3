/*
 * Builds the key-value sets an audio source is opened with: request headers that depend on its
 * address, and engine options whose statistics text joins the source's type, sub-type and origin.
 */
#include "pelk_video_paly/store/effects/audio_play_headers.h"

#include <optional>

#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/store/effects/stream_cookies.h"

namespace pelk {

KestelOptions audioPlayHeaders(const std::string& url) {
    return {{"cookie", streamCookieText(url, {})}, {"referer", Config::pelkUrl()}};
}

KestelOptions audioKestelOptions(const MediaSource& source) {
    return {
        {"rw.instance.ks_hwa_enable", "1"},
        {"rw.instance.enable_audio_mode", "1"},
        {"rw.instance.enable_bg_playing", "true"},
        {"rw.instance.add_stat",
         "b_type=" + source.type + "&b_stype=" + source.subType + "&b_from=" + source.from + "&b_module=8"},
    };
}

}  // namespace pelk
