#pragma once

#include "webview_platform/platform_webview_cookie_manager.h"

namespace webview_webkit {

// Holds nothing and tells the host nothing.
class WebKitWebViewCookieManager : public webview_platform::PlatformWebViewCookieManager {};

}  // namespace webview_webkit
