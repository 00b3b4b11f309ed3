/*
 * Declares the controller that runs a WebKit web view for the page host, with the params it is
 * built from. The creation params carry the factories and a configuration already made with them,
 * and the controller keeps both for its whole life. Channel params pair a callback with its host
 * handler and are stored by the controller, which is what keeps the channel working. Instances
 * come from `create` alone, since the private constructor leaves the web view unset until `start`
 * has run.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "toolkit/async/completer.h"
#include "webview_platform/platform_webview_controller.h"
#include "webview_webkit/webkit_mirrors.h"
#include "webview_webkit/webkit_navigation_delegate.h"
#include "webview_webkit/webkit_proxy.h"

namespace webview_webkit {

using webview_platform::JavaScriptLogLevel;
using webview_platform::JavaScriptMode;
using webview_platform::LoadRequestParams;
using webview_platform::PlatformWebViewPermissionRequest;

struct WebKitWebViewControllerCreationParams {
    // Builds the configuration on the host and sets its media rules.
    explicit WebKitWebViewControllerCreationParams(
        std::set<WKAudiovisualMediaTypeEnum> mediaTypesRequiringUserAction =
            {WKAudiovisualMediaTypeEnum::audio, WKAudiovisualMediaTypeEnum::video},
        bool allowsInlineMediaPlayback = false, WebKitProxy proxy = defaultWebKitProxy());

    // Must stay declared above `configuration`, whose initializer calls this proxy's factory.
    WebKitProxy proxy;
    std::shared_ptr<WKWebViewConfiguration> configuration;
};

// One script channel: its name in the page, the callback and the handler that feeds it. Whoever
// wants messages must keep a copy of this.
struct WebKitJavaScriptChannelParams {
    WebKitJavaScriptChannelParams(std::string name, std::function<void(std::string)> onMessageReceived,
                                  const WebKitProxy& proxy = defaultWebKitProxy());

    std::string name;
    // Shared with the handler weakly: messages are skipped once these params are gone.
    std::shared_ptr<std::function<void(std::string)>> onMessageReceived;
    // Handed to the host under `name` by `addChannelOnHost`.
    std::shared_ptr<WKScriptMessageHandler> handler;
};

// A page's request for the camera or microphone, answered to the host as grant or deny.
// Left unanswered, the page gets the system's prompt.
class WebKitWebViewPermissionRequest : public PlatformWebViewPermissionRequest {
public:
    // Takes over `answer` and completes it once, with the first reply or when the last copy of the
    // request is destroyed.
    WebKitWebViewPermissionRequest(std::set<std::string> types, const WKSecurityOrigin& origin,
                                   toolkit::Completer<WKPermissionDecision> answer);
};

// The note view's web view on macOS, driven over the WebKit host.
class WebKitWebViewController : public webview_platform::PlatformWebViewController,
                                public std::enable_shared_from_this<WebKitWebViewController> {
public:
    // Returns a started controller whose web view exists; the host may still be working on the
    // observers and the UI delegate.
    static std::shared_ptr<WebKitWebViewController> create(WebKitWebViewControllerCreationParams params);

    const std::shared_ptr<WKWebView>& webView() const { return m_webView; }

    [[nodiscard]] toolkit::Task<void> setJavaScriptMode(JavaScriptMode mode) override;
    // The delegate must not be null. The overload below accepts the general type and fails its
    // task when the delegate is null or not a WebKit one.
    [[nodiscard]] toolkit::Task<void> setPlatformNavigationDelegate(
        std::shared_ptr<WebKitNavigationDelegate> delegate);
    [[nodiscard]] toolkit::Task<void> setPlatformNavigationDelegate(
        std::shared_ptr<webview_platform::PlatformNavigationDelegate> delegate) override;
    // Read at each capture request, so a callback set later applies to later requests, and an
    // empty one leaves them to the system prompt.
    void setOnPlatformPermissionRequest(
        std::function<void(PlatformWebViewPermissionRequest)> callback) override {
        m_onPermissionRequest = std::move(callback);
    }
    // Fail with std::invalid_argument when the name is taken; nothing is sent then.
    using PlatformWebViewController::addJavaScriptChannel;
    [[nodiscard]] toolkit::Task<void> addJavaScriptChannel(
        webview_platform::JavaScriptChannelParams params) override;
    // Takes params with a handler already built, and stores them in the controller.
    [[nodiscard]] toolkit::Task<void> addJavaScriptChannel(WebKitJavaScriptChannelParams params);
    [[nodiscard]] toolkit::Task<void> setOnConsoleMessage(
        std::function<void(JavaScriptLogLevel, std::string)> callback) override;
    [[nodiscard]] toolkit::Task<void> loadRequest(LoadRequestParams params) override;
    [[nodiscard]] toolkit::Task<void> runJavaScript(std::string script) override;
    [[nodiscard]] toolkit::Task<std::string> getUserAgent() override;
    [[nodiscard]] toolkit::Task<void> setUserAgent(std::string userAgent) override;
    [[nodiscard]] toolkit::Task<void> reload() override;
    [[nodiscard]] toolkit::Task<void> setBackgroundTransparent() override;
    [[nodiscard]] toolkit::Task<void> setInspectable(bool inspectable) override;
    [[nodiscard]] toolkit::Task<void> sendMacMouseDownEvent() override;

private:
    explicit WebKitWebViewController(WebKitWebViewControllerCreationParams params);
    // Must run once, after a shared pointer owns the object, because its callbacks are built on
    // `weak_from_this`.
    void start();
    // Does not check the name; both public overloads do so before coming here.
    [[nodiscard]] toolkit::Task<void> addChannelOnHost(WebKitJavaScriptChannelParams params);
    void handleObservedValue(const std::optional<std::string>& keyPath, const NSKeyValueChangeMap& change);

    // Its proxy is used again later, for the handlers of added channels.
    WebKitWebViewControllerCreationParams m_params;
    std::shared_ptr<WKWebView> m_webView;
    // Held here because the web view is given only a bare pointer to it.
    std::shared_ptr<WKUIDelegate> m_uiDelegate;
    // Channels by name. Membership decides whether a name is taken, and each entry keeps its
    // callback alive for the weak reference in the handler.
    std::map<std::string, WebKitJavaScriptChannelParams> m_javaScriptChannels;
    // Null until one is set; progress and URL changes are dropped until then.
    std::shared_ptr<WebKitNavigationDelegate> m_currentNavigationDelegate;
    std::function<void(JavaScriptLogLevel, std::string)> m_onConsoleMessage;
    std::function<void(PlatformWebViewPermissionRequest)> m_onPermissionRequest;
};

}  // namespace webview_webkit
