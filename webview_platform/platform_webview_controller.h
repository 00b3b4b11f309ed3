#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "toolkit/async/task.h"
#include "webview_platform/platform_navigation_delegate.h"
#include "webview_platform/platform_webview_permission_request.h"

namespace webview_platform {

enum class JavaScriptMode { disabled, unrestricted };
enum class JavaScriptLogLevel { error, warning, debug, info, log };
enum class AudiovisualMediaType { audio, video };

struct PlatformWebViewControllerCreationParams {
    std::set<AudiovisualMediaType> mediaTypesRequiringUserAction{AudiovisualMediaType::audio,
                                                                 AudiovisualMediaType::video};
    bool allowsInlineMediaPlayback = false;
};

struct JavaScriptChannelParams {
    std::string name;
    // Receives the text of each message the page posts to the channel.
    std::function<void(std::string)> onMessageReceived;
};

struct LoadRequestParams {
    std::string uri;
    std::map<std::string, std::string> headers;
};

// One web view and the calls a page host makes on it. Every call may be made at once
// after creation; the client keeps the order.
class PlatformWebViewController {
public:
    virtual ~PlatformWebViewController() = default;

    [[nodiscard]] virtual toolkit::Task<void> setJavaScriptMode(JavaScriptMode mode) = 0;
    // Fails with std::invalid_argument for a delegate another platform made.
    [[nodiscard]] virtual toolkit::Task<void> setPlatformNavigationDelegate(
        std::shared_ptr<PlatformNavigationDelegate> delegate) = 0;
    virtual void setOnPlatformPermissionRequest(
        std::function<void(PlatformWebViewPermissionRequest)> callback) = 0;
    // A channel reachable from the page's main frame as `window.<name>.postMessage(text)`.
    // Fails with std::invalid_argument when the name is taken; nothing changes then.
    [[nodiscard]] virtual toolkit::Task<void> addJavaScriptChannel(JavaScriptChannelParams params) = 0;
    [[nodiscard]] toolkit::Task<void> addJavaScriptChannel(
        std::string name, std::function<void(std::string)> onMessageReceived) {
        return addJavaScriptChannel(JavaScriptChannelParams{std::move(name), std::move(onMessageReceived)});
    }
    [[nodiscard]] virtual toolkit::Task<void> setOnConsoleMessage(
        std::function<void(JavaScriptLogLevel, std::string)> callback) = 0;
    // Fails with std::invalid_argument when the URI has no scheme; nothing is loaded then.
    [[nodiscard]] virtual toolkit::Task<void> loadRequest(LoadRequestParams params) = 0;
    // Runs `script` in the page's main frame; its value is dropped.
    [[nodiscard]] virtual toolkit::Task<void> runJavaScript(std::string script) = 0;
    [[nodiscard]] virtual toolkit::Task<std::string> getUserAgent() = 0;
    [[nodiscard]] virtual toolkit::Task<void> setUserAgent(std::string userAgent) = 0;
    [[nodiscard]] virtual toolkit::Task<void> reload() = 0;
    [[nodiscard]] virtual toolkit::Task<void> setBackgroundTransparent() = 0;
    [[nodiscard]] virtual toolkit::Task<void> setInspectable(bool inspectable) = 0;
    // A mouse press at the view's origin, so that the page takes the keyboard focus.
    [[nodiscard]] virtual toolkit::Task<void> sendMacMouseDownEvent() = 0;
};

}  // namespace webview_platform
