#pragma once

namespace webview_platform {

// The note view asks for a cookie manager but never uses it: the page's cookies stay
// with the web view's own store.
class PlatformWebViewCookieManager {
public:
    virtual ~PlatformWebViewCookieManager() = default;
};

}  // namespace webview_platform
