#pragma once

#include "webview_webkit/webview_platform.h"

namespace webview_webkit {

// The WebKit client as the system's web-view implementation on macOS.
class WebKitWebViewPlatform : public WebViewPlatform {
public:
    // Called once at start on macOS.
    static void registerWith();

    std::shared_ptr<WebKitWebViewController> createPlatformWebViewController(
        WebKitWebViewControllerCreationParams params) override;
    std::shared_ptr<WebKitNavigationDelegate> createPlatformNavigationDelegate() override;
    std::unique_ptr<WebKitWebViewWidget> createPlatformWebViewWidget(
        std::shared_ptr<WebKitWebViewController> controller) override;
    std::unique_ptr<WebKitWebViewCookieManager> createPlatformCookieManager() override;
};

}  // namespace webview_webkit
