/*
 * Reads the preview switch from the remote configuration on the first call and keeps the answer in
 * a singleton, so a later configuration change isn't seen.
 */
#include "pelk_video_paly/biz/preview_thumbnail/preview_thumbnail_cms.h"

#include <optional>

#include "pelk_video_paly/config/cms_service.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

// Empty means not read yet, which a plain bool couldn't tell from switched off.
struct PreviewThumbnailSwitchCache {
    std::optional<bool> enable;
};

}  // namespace

bool PreviewThumbnailCMS::enable() {
    auto& cache = toolkit::Singleton<PreviewThumbnailSwitchCache>::instance();
    if (!cache.enable) {
        const auto value = CMSService::shared().getValue("cloud_video_preview_thumbnail_enable",
                                                         CMSService::ValueType::boolean);
        // A missing value or one of another type counts as on, and that fallback is cached as
        // well.
        cache.enable = value && value->is_boolean() ? value->get<bool>() : true;
    }
    return *cache.enable;
}

}  // namespace pelk
