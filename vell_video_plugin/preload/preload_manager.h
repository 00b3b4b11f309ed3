#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>

#include "vell_video_plugin/vps/vps_request_info.h"

namespace vell {

struct PreloadEntry {
    VpsRequestInfo request;
    ParsedVideoInfo info;
};

// Parsed answers kept ahead of playback. Nothing fills it in this app.
class VpsPreloadManager {
public:
    bool hasPreloadVps(const VpsRequestInfo& request) const;
    std::optional<ParsedVideoInfo> getPreloadInfo(const VpsRequestInfo& request) const;

private:
    std::map<std::string, PreloadEntry> m_entries;
    std::deque<VpsRequestInfo> m_pending;
};

class PreloadManager {
public:
    static PreloadManager& instance();
    VpsPreloadManager& vps() { return m_vps; }

private:
    VpsPreloadManager m_vps;
};

}  // namespace vell
