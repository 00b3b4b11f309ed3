#include "pelk_video_paly/biz/series/model/series_cms.h"

#include <optional>

#include "pelk_video_paly/config/cms_service.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

struct BackupSourceCache {
    bool read = false;
    std::optional<std::vector<std::string>> remote;
};

// The remote list when it is a list of texts.
std::optional<std::vector<std::string>> remoteBackupSources() {
    const auto value =
        CMSService::shared().getValue("cms_cloud_series_tab_backup_source_list", CMSService::ValueType::list);
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& item : *value) {
        if (!item.is_string()) return std::nullopt;
        out.push_back(item.get<std::string>());
    }
    return out;
}

}  // namespace

std::vector<std::string> SeriesCMS::backupSrcList() {
    // Read once: a series must not change its order while the window shows it.
    auto& cache = toolkit::Singleton<BackupSourceCache>::instance();
    if (!cache.read) {
        cache.read = true;
        cache.remote = remoteBackupSources();
    }
    if (cache.remote) return *cache.remote;
    return {"wx", "qq", "backup", "saveas_album"};
}

}  // namespace pelk
