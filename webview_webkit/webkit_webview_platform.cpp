/*
 * Makes the WebKit versions of the platform's web-view objects and hands them out under their
 * general types. A controller made here can later be passed back to get its widget, at which point
 * its concrete type is recovered by a cast. The mirrors behind these objects come from the default
 * proxy.
 */
#include "webview_webkit/webkit_webview_platform.h"

#include <stdexcept>

#include "webview_webkit/webkit_webview_controller.h"
#include "webview_webkit/webkit_webview_cookie_manager.h"
#include "webview_webkit/webkit_webview_widget.h"

namespace webview_webkit {

using webview_platform::AudiovisualMediaType;

// Replaces the shared platform instance, so it has to run before web views are requested through
// that instance.
void WebKitWebViewPlatform::registerWith() {
    WebViewPlatform::setInstance(std::make_unique<WebKitWebViewPlatform>());
}

std::shared_ptr<webview_platform::PlatformWebViewController>
WebKitWebViewPlatform::createPlatformWebViewController(
    webview_platform::PlatformWebViewControllerCreationParams params) {
    std::set<WKAudiovisualMediaTypeEnum> types;
    for (const auto type : params.mediaTypesRequiringUserAction) {
        // Anything other than audio is treated as video. An empty set stays empty here and is
        // turned into `none` by the creation params.
        types.insert(type == AudiovisualMediaType::audio ? WKAudiovisualMediaTypeEnum::audio
                                                         : WKAudiovisualMediaTypeEnum::video);
    }
    return WebKitWebViewController::create(
        WebKitWebViewControllerCreationParams(std::move(types), params.allowsInlineMediaPlayback));
}

std::shared_ptr<webview_platform::PlatformNavigationDelegate>
WebKitWebViewPlatform::createPlatformNavigationDelegate() {
    return WebKitNavigationDelegate::create();
}

std::unique_ptr<QWidget> WebKitWebViewPlatform::createPlatformWebViewWidget(
    std::shared_ptr<webview_platform::PlatformWebViewController> controller) {
    auto webKitController = std::dynamic_pointer_cast<WebKitWebViewController>(std::move(controller));
    // A null controller fails this cast too, so it ends in the same exception, thrown directly
    // since no task is returned here.
    if (!webKitController) throw std::invalid_argument("the controller was not made by the WebKit platform");
    return std::make_unique<WebKitWebViewWidget>(
        WebKitWebViewWidgetCreationParams(std::move(webKitController)));
}

std::unique_ptr<webview_platform::PlatformWebViewCookieManager>
WebKitWebViewPlatform::createPlatformCookieManager() {
    return std::make_unique<WebKitWebViewCookieManager>();
}

}  // namespace webview_webkit
