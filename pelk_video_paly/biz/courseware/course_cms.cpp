/*
 * Answers whether courseware is switched on, from a value fetched at the first call and then kept
 * in a shared cache.
 */
#include "pelk_video_paly/biz/courseware/course_cms.h"

#include <optional>

#include "pelk_video_paly/config/cms_service.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

struct CourseSwitchCache {
    std::optional<bool> enable;
};

}  // namespace

bool CourseCMS::enable() {
    auto& cache = toolkit::Singleton<CourseSwitchCache>::instance();
    if (!cache.enable) {
        const auto value =
            CMSService::shared().getValue("cloud_video_ai_course_enable", CMSService::ValueType::boolean);
        // A missing or non-boolean value counts as on and is kept like a real answer.
        cache.enable = value && value->is_boolean() ? value->get<bool>() : true;
    }
    return *cache.enable;
}

}  // namespace pelk
