#pragma once

#include <memory>

namespace webview_webkit {

class WebKitWebViewController;
struct WebKitWebViewControllerCreationParams;
class WebKitNavigationDelegate;
class WebKitWebViewWidget;
struct WebKitWebViewWidgetCreationParams;
class WebKitWebViewCookieManager;

// The web-view implementation the note view builds its pieces through. The WebKit
// client is the only one, so the factories speak its types.
class WebViewPlatform {
public:
    virtual ~WebViewPlatform() = default;

    // The implementation registered at start, or none on a host without one.
    static WebViewPlatform* instance();
    static void setInstance(std::unique_ptr<WebViewPlatform> platform);

    virtual std::shared_ptr<WebKitWebViewController> createPlatformWebViewController(
        WebKitWebViewControllerCreationParams params) = 0;
    virtual std::shared_ptr<WebKitNavigationDelegate> createPlatformNavigationDelegate() = 0;
    virtual std::unique_ptr<WebKitWebViewWidget> createPlatformWebViewWidget(
        std::shared_ptr<WebKitWebViewController> controller) = 0;
    virtual std::unique_ptr<WebKitWebViewCookieManager> createPlatformCookieManager() = 0;
};

}  // namespace webview_webkit
