#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "toolkit/async/completer.h"
#include "webview_webkit/webkit_mirrors.h"
#include "webview_webkit/webkit_navigation_delegate.h"
#include "webview_webkit/webkit_proxy.h"

namespace webview_webkit {

struct WebKitWebViewControllerCreationParams {
    // Builds the configuration on the host and sets its media rules.
    explicit WebKitWebViewControllerCreationParams(
        std::set<WKAudiovisualMediaTypeEnum> mediaTypesRequiringUserAction =
            {WKAudiovisualMediaTypeEnum::audio, WKAudiovisualMediaTypeEnum::video},
        bool allowsInlineMediaPlayback = false, WebKitProxy proxy = defaultWebKitProxy());

    WebKitProxy proxy;
    std::shared_ptr<WKWebViewConfiguration> configuration;
};

struct WebKitJavaScriptChannelParams {
    WebKitJavaScriptChannelParams(std::string name, std::function<void(std::string)> onMessageReceived,
                                  const WebKitProxy& proxy = defaultWebKitProxy());

    std::string name;
    // Shared with the handler weakly: messages are skipped once these params are gone.
    std::shared_ptr<std::function<void(std::string)>> onMessageReceived;
    std::shared_ptr<WKScriptMessageHandler> handler;
};

// A page's request for the camera or microphone; answered once, by grant or deny. Left
// unanswered, the page gets the system's prompt.
class WebKitWebViewPermissionRequest {
public:
    WebKitWebViewPermissionRequest(std::set<std::string> types,
                                   toolkit::Completer<WKPermissionDecision> answer);
    const std::set<std::string>& types() const { return m_types; }
    void grant() const { answer(WKPermissionDecision::grant); }
    void deny() const { answer(WKPermissionDecision::deny); }

private:
    void answer(WKPermissionDecision decision) const;
    std::set<std::string> m_types;
    std::shared_ptr<toolkit::Completer<WKPermissionDecision>> m_answer;
};

enum class JavaScriptMode { disabled, unrestricted };
enum class JavaScriptLogLevel { error, warning, debug, info, log };

struct LoadRequestParams {
    std::string uri;
    std::map<std::string, std::string> headers;
};

// The note view's web view on macOS, driven over the WebKit host.
class WebKitWebViewController : public std::enable_shared_from_this<WebKitWebViewController> {
public:
    static std::shared_ptr<WebKitWebViewController> create(WebKitWebViewControllerCreationParams params);

    const std::shared_ptr<WKWebView>& webView() const { return m_webView; }

    [[nodiscard]] toolkit::Task<void> setJavaScriptMode(JavaScriptMode mode);
    [[nodiscard]] toolkit::Task<void> setPlatformNavigationDelegate(
        std::shared_ptr<WebKitNavigationDelegate> delegate);
    void setOnPlatformPermissionRequest(std::function<void(WebKitWebViewPermissionRequest)> callback) {
        m_onPermissionRequest = std::move(callback);
    }
    // Fails with std::invalid_argument when the name is taken; nothing is sent then.
    [[nodiscard]] toolkit::Task<void> addJavaScriptChannel(
        std::string name, std::function<void(std::string)> onMessageReceived);
    [[nodiscard]] toolkit::Task<void> addJavaScriptChannel(WebKitJavaScriptChannelParams params);
    [[nodiscard]] toolkit::Task<void> setOnConsoleMessage(
        std::function<void(JavaScriptLogLevel, std::string)> callback);
    [[nodiscard]] toolkit::Task<void> loadRequest(LoadRequestParams params);
    [[nodiscard]] toolkit::Task<void> runJavaScript(std::string script);
    [[nodiscard]] toolkit::Task<std::string> getUserAgent();
    [[nodiscard]] toolkit::Task<void> setUserAgent(std::string userAgent);
    [[nodiscard]] toolkit::Task<void> reload();
    [[nodiscard]] toolkit::Task<void> setBackgroundTransparent();
    [[nodiscard]] toolkit::Task<void> setInspectable(bool inspectable);
    [[nodiscard]] toolkit::Task<void> sendMacMouseDownEvent();

private:
    explicit WebKitWebViewController(WebKitWebViewControllerCreationParams params);
    void start();
    [[nodiscard]] toolkit::Task<void> addChannelOnHost(WebKitJavaScriptChannelParams params);
    void handleObservedValue(const std::optional<std::string>& keyPath, const NSKeyValueChangeMap& change);

    WebKitWebViewControllerCreationParams m_params;
    std::shared_ptr<WKWebView> m_webView;
    std::shared_ptr<WKUIDelegate> m_uiDelegate;
    std::map<std::string, WebKitJavaScriptChannelParams> m_javaScriptChannels;
    std::shared_ptr<WebKitNavigationDelegate> m_currentNavigationDelegate;
    std::function<void(JavaScriptLogLevel, std::string)> m_onConsoleMessage;
    std::function<void(WebKitWebViewPermissionRequest)> m_onPermissionRequest;
};

}  // namespace webview_webkit
