/*
 * Prefixes ":/" to asset paths, leaving paths already starting with ":" unchanged.
 */
#include "pelk_video_paly/component/asset_path.h"

namespace pelk {

QString assetResource(const QString& path) {
    if (path.startsWith(':')) return path;
    return QStringLiteral(":/") + path;
}

}  // namespace pelk
