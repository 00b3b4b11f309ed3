/*
 * Supplies the default factories, each handing its arguments straight to the `create` function of
 * its own mirror class.
 */
#include "webview_webkit/webkit_proxy.h"

namespace webview_webkit {

WebKitProxy defaultWebKitProxy() {
    return WebKitProxy{
        [](const WKWebViewConfiguration& configuration, NSObject::ObserveValue observeValue) {
            // Fixing the kind here is what makes the controller's check in `sendMacMouseDownEvent`
            // pass for web views built by default.
            return WKWebView::create(WKWebView::Kind::macOS, configuration, std::move(observeValue));
        },
        [] { return WKWebViewConfiguration::create(); },
        [](WKScriptMessageHandler::DidReceiveScriptMessage didReceive) {
            return WKScriptMessageHandler::create(std::move(didReceive));
        },
        [](WKNavigationDelegate::Callbacks callbacks) {
            return WKNavigationDelegate::create(std::move(callbacks));
        },
        [](WKUIDelegate::Callbacks callbacks) { return WKUIDelegate::create(std::move(callbacks)); },
    };
}

}  // namespace webview_webkit
