#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/async/task.h"

namespace webview_platform {

enum class WebResourceErrorType {
    unknown,
    webContentProcessTerminated,
    webViewInvalidated,
    javaScriptExceptionOccurred,
    javaScriptResultTypeIsUnsupported
};

// A load that failed, or the page's web content process that ended (code 2, kind
// webContentProcessTerminated, no URL).
struct WebResourceError {
    std::int64_t errorCode = 0;
    std::string description;
    std::optional<WebResourceErrorType> errorType;
    bool isForMainFrame = true;
    std::optional<std::string> url;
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

// The page host's navigation callbacks. Setters only store: the client reads the
// callbacks at each event, so one set later applies to later events. A client that
// cannot ask (a navigation decided synchronously) lets every navigation through.
class PlatformNavigationDelegate {
public:
    virtual ~PlatformNavigationDelegate() = default;

    void setOnPageFinished(std::function<void(std::string)> callback) {
        m_onPageFinished = std::move(callback);
    }
    void setOnPageStarted(std::function<void(std::string)> callback) {
        m_onPageStarted = std::move(callback);
    }
    // Percent, 0 to 100.
    void setOnProgress(std::function<void(int)> callback) { m_onProgress = std::move(callback); }
    void setOnWebResourceError(std::function<void(WebResourceError)> callback) {
        m_onWebResourceError = std::move(callback);
    }
    void setOnNavigationRequest(
        std::function<toolkit::Task<NavigationDecision>(NavigationRequest)> callback) {
        m_onNavigationRequest = std::move(callback);
    }
    void setOnUrlChange(std::function<void(std::optional<std::string>)> callback) {
        m_onUrlChange = std::move(callback);
    }
    // The request is cancelled whatever the callback does: no page gets credentials.
    void setOnHttpAuthRequest(std::function<void(HttpAuthRequest)> callback) {
        m_onHttpAuthRequest = std::move(callback);
    }

    const std::function<void(std::string)>& onPageFinished() const { return m_onPageFinished; }
    const std::function<void(std::string)>& onPageStarted() const { return m_onPageStarted; }
    const std::function<void(int)>& onProgress() const { return m_onProgress; }
    const std::function<void(WebResourceError)>& onWebResourceError() const { return m_onWebResourceError; }
    const std::function<toolkit::Task<NavigationDecision>(NavigationRequest)>& onNavigationRequest() const {
        return m_onNavigationRequest;
    }
    const std::function<void(std::optional<std::string>)>& onUrlChange() const { return m_onUrlChange; }
    const std::function<void(HttpAuthRequest)>& onHttpAuthRequest() const { return m_onHttpAuthRequest; }

protected:
    PlatformNavigationDelegate() = default;

    std::function<void(std::string)> m_onPageFinished;
    std::function<void(std::string)> m_onPageStarted;
    std::function<void(int)> m_onProgress;
    std::function<void(WebResourceError)> m_onWebResourceError;
    std::function<toolkit::Task<NavigationDecision>(NavigationRequest)> m_onNavigationRequest;
    std::function<void(std::optional<std::string>)> m_onUrlChange;
    std::function<void(HttpAuthRequest)> m_onHttpAuthRequest;
};

}  // namespace webview_platform
