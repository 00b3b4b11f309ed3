#pragma once

#include <string>

#include "vell_video_plugin/model/video_source.h"
#include "vell_video_plugin/store/player_store_state.h"

namespace testkit {

// A network source with the cache key every source of the app carries.
inline vell::VideoSource sourceFor(std::string url, int start = 0) {
    vell::VideoSource s;
    s.url = std::move(url);
    s.start = start;
    s.options = {{"rw.instance.cache_key", s.url}};
    return s;
}

// The value of a key of a statistics record, "<absent>" without it.
inline std::string field(const vell::StatRecord& record, const std::string& key) {
    for (const auto& [k, v] : record)
        if (k == key) return v;
    return "<absent>";
}

}  // namespace testkit
