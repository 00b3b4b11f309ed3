/*
 * Gives the player typed mirrors of WebKit objects that live on the host. Methods send calls keyed
 * by a mirror's identifier, while the delegates and the message handler carry functions that the
 * callback group runs when the host reports an event. createOnHost ties the two directions
 * together: it installs the callback group, registers the mirror and then tells the host to make
 * the object. A content controller and preferences are reached through their configuration, and
 * copy() is overridden in the mirror classes so that a copy keeps its concrete type.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "webview_webkit/foundation_mirrors.h"
#include "webview_webkit/host_api_channel.h"
#include "webview_webkit/wire_values.h"

namespace webview_webkit {

// The callback signatures below name these classes before they are defined.
class WKWebView;
class WKUserContentController;

// Installs the WebKit callback group (delegates, script messages, configurations
// the host announces, scrolling), once per process, bound to the global manager.
void installWebKitCallbacks();

// Registers a mirror the player made and tells the host to create its object, without
// waiting: host calls go out in program order.
template <class T>
std::shared_ptr<T> createOnHost(std::unique_ptr<T> mirror, const std::string& group,
                                const std::string& operation, toolkit::ValueList furtherArguments = {}) {
    // Comes first so that handlers are in place before the host can report an event of the new
    // object.
    installWebKitCallbacks();
    // Taken before the move below, which leaves mirror empty.
    InstanceManager& manager = mirror->instanceManager();
    // The manager binds the mirror to an identifier here, so this has to come before identifier()
    // is called.
    auto handle = manager.addDartCreatedInstance(std::move(mirror));
    // The new identifier leads and the further arguments follow: a new mirror 12 made from
    // configuration 3 sends 12, 3.
    toolkit::ValueList arguments{handle->identifier()};
    for (auto& a : furtherArguments) arguments.push_back(std::move(a));
    // Nobody awaits this task, so the handle is returned before the host has answered and a
    // failure is not reported through it.
    toolkit::detach(callHostApi(group, operation, std::move(arguments)));
    return handle;
}

// A failure of the host whose details are a Foundation error.
class NSErrorException : public HostApiException {
public:
    // Copies the original failure into the base, so code that catches HostApiException also
    // catches this and still sees the wire details.
    NSErrorException(const HostApiException& failure, NSError error)
        : HostApiException(failure), m_error(std::move(error)) {}
    const NSError& error() const { return m_error; }

private:
    NSError m_error;
};

// Has no create() of its own: it comes from WKWebViewConfiguration::preferences().
class WKPreferences : public NSObject {
public:
    using NSObject::NSObject;
    std::unique_ptr<Copyable> copy() const override;
    [[nodiscard]] toolkit::Task<void> setJavaScriptEnabled(bool enabled) const;
};

// The callback has to be set before messages arrive: the callback group throws for a handler whose
// function is empty.
class WKScriptMessageHandler : public NSObject {
public:
    using DidReceiveScriptMessage =
        std::function<void(const std::shared_ptr<WKUserContentController>&, const WKScriptMessage&)>;
    explicit WKScriptMessageHandler(DidReceiveScriptMessage didReceiveScriptMessage,
                                    InstanceManager* instanceManager = nullptr,
                                    ObserveValue observeValue = {});
    std::unique_ptr<Copyable> copy() const override;
    static std::shared_ptr<WKScriptMessageHandler> create(DidReceiveScriptMessage didReceiveScriptMessage);
    const DidReceiveScriptMessage& didReceiveScriptMessage() const { return m_didReceiveScriptMessage; }

private:
    DidReceiveScriptMessage m_didReceiveScriptMessage;
};

// Comes from WKWebViewConfiguration::userContentController(), which has the host take it from that
// configuration.
class WKUserContentController : public NSObject {
public:
    using NSObject::NSObject;
    std::unique_ptr<Copyable> copy() const override;
    // handler is read for its identifier and not stored, so the caller has to keep it held.
    [[nodiscard]] toolkit::Task<void> addScriptMessageHandler(const WKScriptMessageHandler& handler,
                                                              std::string name) const;
    [[nodiscard]] toolkit::Task<void> addUserScript(WKUserScript script) const;
};

// A mirror arises in one of three ways: create() for a new configuration,
// WKWebView::configuration() for that of a web view, or the callback group for one the host
// announces.
class WKWebViewConfiguration : public NSObject {
public:
    using NSObject::NSObject;
    std::unique_ptr<Copyable> copy() const override;
    static std::shared_ptr<WKWebViewConfiguration> create();

    // Made on the host on first access, then reused.
    std::shared_ptr<WKUserContentController> userContentController() const;
    std::shared_ptr<WKPreferences> preferences() const;

    [[nodiscard]] toolkit::Task<void> setAllowsInlineMediaPlayback(bool allow) const;
    [[nodiscard]] toolkit::Task<void> setMediaTypesRequiringUserActionForPlayback(
        std::vector<WKAudiovisualMediaTypeEnum> types) const;

private:
    // Mutable because the const accessors fill them. They keep the two mirrors held as long as
    // this one lives.
    mutable std::shared_ptr<WKUserContentController> m_userContentController;
    mutable std::shared_ptr<WKPreferences> m_preferences;
};

// The callbacks are fixed at construction; callbacks() gives read access and there is no setter.
class WKNavigationDelegate : public NSObject {
public:
    using AuthenticationCompletion =
        std::function<void(NSUrlSessionAuthChallengeDisposition, std::shared_ptr<NSUrlCredential>)>;
    // Members may be left empty. The callback group then drops the event, allows the navigation,
    // or rejects the protection space of the challenge.
    struct Callbacks {
        std::function<void(std::shared_ptr<WKWebView>, std::optional<std::string>)> didFinishNavigation;
        std::function<void(std::shared_ptr<WKWebView>, std::optional<std::string>)>
            didStartProvisionalNavigation;
        // Awaited by the callback group, so the host gets no reply until the task yields a policy.
        std::function<toolkit::Task<WKNavigationActionPolicyEnum>(std::shared_ptr<WKWebView>,
                                                                  WKNavigationAction)>
            decidePolicyForNavigationAction;
        std::function<void(std::shared_ptr<WKWebView>, NSError)> didFailNavigation;
        std::function<void(std::shared_ptr<WKWebView>, NSError)> didFailProvisionalNavigation;
        std::function<void(std::shared_ptr<WKWebView>)> webViewWebContentProcessDidTerminate;
        // Answers through the completion, not through a return value. It has to be called for the
        // host to get its reply; calls after the first are ignored, and the credential may be
        // null.
        std::function<void(std::shared_ptr<WKWebView>, std::shared_ptr<NSUrlAuthenticationChallenge>,
                           AuthenticationCompletion)>
            didReceiveAuthenticationChallenge;
    };
    explicit WKNavigationDelegate(Callbacks callbacks, InstanceManager* instanceManager = nullptr,
                                  ObserveValue observeValue = {});
    std::unique_ptr<Copyable> copy() const override;
    static std::shared_ptr<WKNavigationDelegate> create(Callbacks callbacks);
    const Callbacks& callbacks() const { return m_callbacks; }

private:
    Callbacks m_callbacks;
};

class WKUIDelegate : public NSObject {
public:
    // The three panel callbacks have to be set, since the callback group throws when a panel is
    // requested without one. The other two may be empty: a web view request is then dropped and a
    // capture request answered with prompt.
    struct Callbacks {
        std::function<void(std::shared_ptr<WKWebView>, std::shared_ptr<WKWebViewConfiguration>,
                           WKNavigationAction)>
            onCreateWebView;
        // Gets the delegate as its first argument, so it need not capture it; a strong capture
        // would make the delegate own itself.
        std::function<toolkit::Task<WKPermissionDecision>(std::shared_ptr<WKUIDelegate>,
                                                          std::shared_ptr<WKWebView>, WKSecurityOrigin,
                                                          WKFrameInfo, WKMediaCaptureType)>
            requestMediaCapturePermission;
        // The host's reply waits for this task, so it should end when the alert is dismissed.
        std::function<toolkit::Task<void>(std::string, WKFrameInfo)> runJavaScriptAlertPanel;
        std::function<toolkit::Task<bool>(std::string, WKFrameInfo)> runJavaScriptConfirmPanel;
        std::function<toolkit::Task<std::string>(std::string, std::optional<std::string>, WKFrameInfo)>
            runJavaScriptTextInputPanel;
    };
    explicit WKUIDelegate(Callbacks callbacks, InstanceManager* instanceManager = nullptr,
                          ObserveValue observeValue = {});
    std::unique_ptr<Copyable> copy() const override;
    static std::shared_ptr<WKUIDelegate> create(Callbacks callbacks);
    const Callbacks& callbacks() const { return m_callbacks; }

private:
    Callbacks m_callbacks;
};

// Does not store the delegates set on it, nor the configuration passed to create().
class WKWebView : public NSObject {
public:
    // Kept on the player's side: create() does not send it to the host, and copy() carries it
    // over.
    enum class Kind { macOS, iOS };
    WKWebView(Kind kind, InstanceManager* instanceManager = nullptr, ObserveValue observeValue = {});
    std::unique_ptr<Copyable> copy() const override;
    // Made on the host with its initial configuration.
    static std::shared_ptr<WKWebView> create(Kind kind, const WKWebViewConfiguration& configuration,
                                             ObserveValue observeValue = {});

    Kind kind() const { return m_kind; }
    // A mirror of the web view's configuration, made on the host on first access: not
    // the mirror the web view was created with.
    std::shared_ptr<WKWebViewConfiguration> configuration() const;

    [[nodiscard]] toolkit::Task<void> setUIDelegate(const WKUIDelegate* delegate) const;
    [[nodiscard]] toolkit::Task<void> setNavigationDelegate(const WKNavigationDelegate* delegate) const;
    [[nodiscard]] toolkit::Task<void> loadRequest(NSUrlRequest request) const;
    // A failure with Foundation error details fails as NSErrorException.
    [[nodiscard]] toolkit::Task<toolkit::StandardValue> evaluateJavaScript(std::string script) const;
    [[nodiscard]] toolkit::Task<std::optional<std::string>> getCustomUserAgent() const;
    [[nodiscard]] toolkit::Task<void> setCustomUserAgent(std::string userAgent) const;
    [[nodiscard]] toolkit::Task<void> reload() const;
    [[nodiscard]] toolkit::Task<void> setBackgroundTransparent() const;
    [[nodiscard]] toolkit::Task<void> setInspectable(bool inspectable) const;
    [[nodiscard]] toolkit::Task<void> sendMacMouseDownEvent(double x, double y) const;

private:
    // Puts identifier() in front of the given arguments, the order the host calls of this class
    // share.
    toolkit::ValueList withOwnIdentifier(toolkit::ValueList furtherArguments) const;
    Kind m_kind;
    // Filled by the first call of configuration(), not by create().
    mutable std::shared_ptr<WKWebViewConfiguration> m_configuration;
};

class UIViewBase : public NSObject {
public:
    using NSObject::NSObject;
    std::unique_ptr<Copyable> copy() const override;
};

// Adds no state to UIViewBase; the separate type is what the scroll callback receives.
class UIScrollView : public UIViewBase {
public:
    using UIViewBase::UIViewBase;
    std::unique_ptr<Copyable> copy() const override;
};

class UIScrollViewDelegate : public NSObject {
public:
    using ScrollViewDidScroll = std::function<void(std::shared_ptr<UIScrollView>, double x, double y)>;
    // With an empty callback, scroll events are still decoded and then dropped.
    explicit UIScrollViewDelegate(ScrollViewDidScroll scrollViewDidScroll = {},
                                  InstanceManager* instanceManager = nullptr, ObserveValue observeValue = {});
    std::unique_ptr<Copyable> copy() const override;
    const ScrollViewDidScroll& scrollViewDidScroll() const { return m_scrollViewDidScroll; }

private:
    ScrollViewDidScroll m_scrollViewDidScroll;
};

}  // namespace webview_webkit
