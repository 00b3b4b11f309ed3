/*
 * Looks up two remote flags by key, passing true for the feature and false for free export.
 */
#include "pelk_video_paly/biz/document/doc_cms.h"

#include "pelk_video_paly/store/effects/remote_config.h"

namespace pelk {

bool DocCMS::enable() {
    return remoteBoolOnce("cloud_video_document_enable", true);
}

bool DocCMS::exportFreeLimit() {
    return remoteBoolOnce("cloud_video_document_export_free", false);
}

}  // namespace pelk
