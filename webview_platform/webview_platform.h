#pragma once

#include <memory>

#include "webview_platform/platform_navigation_delegate.h"
#include "webview_platform/platform_webview_controller.h"
#include "webview_platform/platform_webview_cookie_manager.h"
#include "webview_platform/platform_webview_permission_request.h"

class QWidget;

namespace webview_platform {

// The web-view implementation of this host, through which the note view builds its
// pieces: the WebKit client on macOS, the Qt WebEngine client on Linux.
class WebViewPlatform {
public:
    virtual ~WebViewPlatform() = default;

    // The implementation registered at start, or none on a host without one.
    static WebViewPlatform* instance();
    static void setInstance(std::unique_ptr<WebViewPlatform> platform);

    virtual std::shared_ptr<PlatformWebViewController> createPlatformWebViewController(
        PlatformWebViewControllerCreationParams params) = 0;
    virtual std::shared_ptr<PlatformNavigationDelegate> createPlatformNavigationDelegate() = 0;
    // The widget that shows the controller's page. Fails with std::invalid_argument for a
    // controller another platform made.
    virtual std::unique_ptr<QWidget> createPlatformWebViewWidget(
        std::shared_ptr<PlatformWebViewController> controller) = 0;
    virtual std::unique_ptr<PlatformWebViewCookieManager> createPlatformCookieManager() = 0;
};

}  // namespace webview_platform
