#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/async/task.h"
#include "webview_webkit/webkit_mirrors.h"
#include "webview_webkit/webkit_proxy.h"

namespace webview_webkit {

enum class WebResourceErrorType {
    unknown,
    webContentProcessTerminated,
    webViewInvalidated,
    javaScriptExceptionOccurred,
    javaScriptResultTypeIsUnsupported
};

struct WebKitWebResourceError {
    std::int64_t errorCode = 0;
    std::string description;
    std::optional<WebResourceErrorType> errorType;
    bool isForMainFrame = true;
    std::optional<std::string> url;

    static WebKitWebResourceError fromNSError(const NSError& error, std::optional<std::string> url);
};

enum class NavigationDecision { navigate, prevent };

struct NavigationRequest {
    std::string url;
    bool isMainFrame = true;
};

struct HttpAuthRequest {
    std::optional<std::string> host;
    std::optional<std::string> realm;
};

// The page host's navigation callbacks over a navigation delegate mirror. The mirror's
// callbacks refer to this object weakly and read the callbacks at each event, so one
// set later applies to later events.
class WebKitNavigationDelegate : public std::enable_shared_from_this<WebKitNavigationDelegate> {
public:
    static std::shared_ptr<WebKitNavigationDelegate> create(const WebKitProxy& proxy = defaultWebKitProxy());

    void setOnPageFinished(std::function<void(std::string)> callback) {
        m_onPageFinished = std::move(callback);
    }
    void setOnPageStarted(std::function<void(std::string)> callback) {
        m_onPageStarted = std::move(callback);
    }
    void setOnProgress(std::function<void(int)> callback) { m_onProgress = std::move(callback); }
    void setOnWebResourceError(std::function<void(WebKitWebResourceError)> callback) {
        m_onWebResourceError = std::move(callback);
    }
    void setOnNavigationRequest(
        std::function<toolkit::Task<NavigationDecision>(NavigationRequest)> callback) {
        m_onNavigationRequest = std::move(callback);
    }
    void setOnUrlChange(std::function<void(std::optional<std::string>)> callback) {
        m_onUrlChange = std::move(callback);
    }
    void setOnHttpAuthRequest(std::function<void(HttpAuthRequest)> callback) {
        m_onHttpAuthRequest = std::move(callback);
    }

    const std::shared_ptr<WKNavigationDelegate>& navigationDelegate() const { return m_navigationDelegate; }
    const std::function<void(int)>& onProgress() const { return m_onProgress; }
    const std::function<void(std::optional<std::string>)>& onUrlChange() const { return m_onUrlChange; }

private:
    WebKitNavigationDelegate() = default;

    std::shared_ptr<WKNavigationDelegate> m_navigationDelegate;
    std::function<void(std::string)> m_onPageFinished;
    std::function<void(std::string)> m_onPageStarted;
    std::function<void(int)> m_onProgress;
    std::function<void(WebKitWebResourceError)> m_onWebResourceError;
    std::function<toolkit::Task<NavigationDecision>(NavigationRequest)> m_onNavigationRequest;
    std::function<void(std::optional<std::string>)> m_onUrlChange;
    std::function<void(HttpAuthRequest)> m_onHttpAuthRequest;
};

}  // namespace webview_webkit
