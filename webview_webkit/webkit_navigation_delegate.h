#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/async/task.h"
#include "webview_platform/platform_navigation_delegate.h"
#include "webview_webkit/webkit_mirrors.h"
#include "webview_webkit/webkit_proxy.h"

namespace webview_webkit {

using webview_platform::HttpAuthRequest;
using webview_platform::NavigationDecision;
using webview_platform::NavigationRequest;
using webview_platform::WebResourceErrorType;

struct WebKitWebResourceError : webview_platform::WebResourceError {
    static WebKitWebResourceError fromNSError(const NSError& error, std::optional<std::string> url);
};

// The page host's navigation callbacks over a navigation delegate mirror. The mirror's
// callbacks refer to this object weakly and read the callbacks at each event, so one
// set later applies to later events.
class WebKitNavigationDelegate : public webview_platform::PlatformNavigationDelegate,
                                 public std::enable_shared_from_this<WebKitNavigationDelegate> {
public:
    static std::shared_ptr<WebKitNavigationDelegate> create(const WebKitProxy& proxy = defaultWebKitProxy());

    const std::shared_ptr<WKNavigationDelegate>& navigationDelegate() const { return m_navigationDelegate; }

private:
    WebKitNavigationDelegate() = default;

    std::shared_ptr<WKNavigationDelegate> m_navigationDelegate;
};

}  // namespace webview_webkit
