#include "webview_webkit/webkit_webview_platform.h"

#include "webview_webkit/webkit_webview_controller.h"
#include "webview_webkit/webkit_webview_cookie_manager.h"
#include "webview_webkit/webkit_webview_widget.h"

namespace webview_webkit {

void WebKitWebViewPlatform::registerWith() {
    WebViewPlatform::setInstance(std::make_unique<WebKitWebViewPlatform>());
}

std::shared_ptr<WebKitWebViewController> WebKitWebViewPlatform::createPlatformWebViewController(
    WebKitWebViewControllerCreationParams params) {
    return WebKitWebViewController::create(std::move(params));
}

std::shared_ptr<WebKitNavigationDelegate> WebKitWebViewPlatform::createPlatformNavigationDelegate() {
    return WebKitNavigationDelegate::create();
}

std::unique_ptr<WebKitWebViewWidget> WebKitWebViewPlatform::createPlatformWebViewWidget(
    std::shared_ptr<WebKitWebViewController> controller) {
    return std::make_unique<WebKitWebViewWidget>(WebKitWebViewWidgetCreationParams(std::move(controller)));
}

std::unique_ptr<WebKitWebViewCookieManager> WebKitWebViewPlatform::createPlatformCookieManager() {
    return std::make_unique<WebKitWebViewCookieManager>();
}

}  // namespace webview_webkit
