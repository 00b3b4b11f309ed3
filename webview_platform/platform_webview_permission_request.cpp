#include "webview_platform/platform_webview_permission_request.h"

namespace webview_platform {

PlatformWebViewPermissionRequest::PlatformWebViewPermissionRequest(std::set<std::string> types,
                                                                   std::string origin,
                                                                   std::function<void(bool)> answer)
    : m_types(std::move(types)),
      m_origin(std::move(origin)),
      m_answer(std::make_shared<std::function<void(bool)>>(std::move(answer))) {}

void PlatformWebViewPermissionRequest::answer(bool granted) const {
    // Emptied on the first answer, so a second one (from any copy) does nothing.
    auto answer = std::move(*m_answer);
    *m_answer = nullptr;
    if (answer) answer(granted);
}

}  // namespace webview_platform
