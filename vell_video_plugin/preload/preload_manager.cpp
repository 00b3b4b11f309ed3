/*
 * Looks up preloaded video information by the request's key and hands out copies, so callers hold
 * nothing inside the map.
 */
#include "vell_video_plugin/preload/preload_manager.h"

#include "toolkit/core/singletons.h"

namespace vell {

bool VpsPreloadManager::hasPreloadVps(const VpsRequestInfo& request) const {
    return m_entries.count(request.key()) != 0;
}

// An empty result means no entry, so hasPreloadVps need not be called first.
std::optional<ParsedVideoInfo> VpsPreloadManager::getPreloadInfo(const VpsRequestInfo& request) const {
    const auto it = m_entries.find(request.key());
    if (it == m_entries.end()) return std::nullopt;
    return it->second.info;
}

PreloadManager& PreloadManager::instance() {
    return toolkit::Singleton<PreloadManager>::instance();
}

}  // namespace vell
