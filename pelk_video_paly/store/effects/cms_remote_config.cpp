/*
 * Looks keys up in the shared settings service, with JSON null for a missing one.
 */
#include "pelk_video_paly/store/effects/cms_remote_config.h"

#include "pelk_video_paly/config/cms_service.h"

namespace pelk {

toolkit::Json CmsRemoteConfig::getValue(const std::string& key) const {
    return CMSService::shared().getValue(key).value_or(toolkit::Json());
}

}  // namespace pelk
