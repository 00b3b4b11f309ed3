#pragma once

#include "webview_platform/webview_platform.h"

namespace webview_webkit {

using webview_platform::WebViewPlatform;

// The WebKit client as the system's web-view implementation on macOS.
class WebKitWebViewPlatform : public WebViewPlatform {
public:
    // Called once at start on macOS.
    static void registerWith();

    std::shared_ptr<webview_platform::PlatformWebViewController> createPlatformWebViewController(
        webview_platform::PlatformWebViewControllerCreationParams params) override;
    std::shared_ptr<webview_platform::PlatformNavigationDelegate> createPlatformNavigationDelegate() override;
    // A `WebKitWebViewWidget` over a WebKit controller.
    std::unique_ptr<QWidget> createPlatformWebViewWidget(
        std::shared_ptr<webview_platform::PlatformWebViewController> controller) override;
    std::unique_ptr<webview_platform::PlatformWebViewCookieManager> createPlatformCookieManager() override;
};

}  // namespace webview_webkit
