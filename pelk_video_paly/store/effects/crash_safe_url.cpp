#include "pelk_video_paly/store/effects/crash_safe_url.h"

#include <QUrl>

namespace pelk {

std::string crashSafeUrl(const std::string& address) {
    const QUrl url(QString::fromStdString(address));
    // A local path (or a Windows drive letter read as a scheme) carries no token.
    if (!url.isValid() || url.scheme().size() <= 1) return address;
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString()
        .toStdString();
}

}  // namespace pelk
