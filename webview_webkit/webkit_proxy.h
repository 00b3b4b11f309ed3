#pragma once

#include <functional>
#include <memory>

#include "webview_webkit/webkit_mirrors.h"

namespace webview_webkit {

// The factories through which the web-view controller builds every WebKit mirror, so
// that another kind of web view (or a test's) can be put in.
struct WebKitProxy {
    std::function<std::shared_ptr<WKWebView>(const WKWebViewConfiguration&, NSObject::ObserveValue)>
        createWebView;
    std::function<std::shared_ptr<WKWebViewConfiguration>()> createWebViewConfiguration;
    std::function<std::shared_ptr<WKScriptMessageHandler>(WKScriptMessageHandler::DidReceiveScriptMessage)>
        createScriptMessageHandler;
    std::function<std::shared_ptr<WKNavigationDelegate>(WKNavigationDelegate::Callbacks)>
        createNavigationDelegate;
    std::function<std::shared_ptr<WKUIDelegate>(WKUIDelegate::Callbacks)> createUIDelegate;
};

// The mirrors of their own classes; web views of the macOS kind, the only desktop kind.
WebKitProxy defaultWebKitProxy();

}  // namespace webview_webkit
