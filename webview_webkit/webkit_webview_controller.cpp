/*
 * Drives one host web view through its mirrors and turns what the host reports into the page
 * host's callbacks. `create` builds the controller and then `start` makes the web view, observes
 * its progress and URL, and attaches a UI delegate; those callbacks hold the controller weakly and
 * read its members when an event arrives. Script channels are kept in a map by name, and console
 * output is one more channel fed by an injected script. Bad arguments come back as failed tasks,
 * and host calls that nobody waits for are detached.
 */
#include "webview_webkit/webkit_webview_controller.h"

#include <QUrl>
#include <cmath>
#include <stdexcept>

#include "toolkit/json/json_parse.h"

namespace webview_webkit {

using toolkit::StandardValue;
using toolkit::Task;

namespace {

// The same name is written out inside `kConsoleScript` as the message handler it posts to, so the
// two must change together or console messages find no handler. `addChannelOnHost` also compares
// against it to decide which frames get the channel.
const char* const kConsoleChannel = "fltConsoleMessage";

// Sends every console call and uncaught error of the page to the console channel
// before the page's own console handles it.
const char* const kConsoleScript = R"JS(
function fltTruncate(text) { return text.length > 3000 ? text.substring(0, 3000) : text; }
function fltText(value) {
  if (value === undefined) return "undefined";
  if (value !== null && typeof value === "object") {
    try { return fltTruncate(JSON.stringify(value)); } catch (e) { return fltTruncate(String(value)); }
  }
  return fltTruncate(String(value));
}
function fltLog(level, args) {
  window.webkit.messageHandlers.fltConsoleMessage.postMessage(JSON.stringify({
    level: level, message: Array.from(args).map(fltText).join(", ")
  }));
}
["log", "info", "warn", "error", "debug"].forEach(function (name) {
  var original = console[name];
  console[name] = function () {
    fltLog(name === "warn" ? "warning" : name, arguments);
    original.apply(console, arguments);
  };
});
window.addEventListener("error", function (e) {
  fltLog("error", [e.message + " at " + e.filename + ":" + e.lineno + ":" + e.colno]);
});
)JS";

// The names must match what `fltLog` sends: the script turns `warn` into "warning", so "warning"
// is tested here and a bare "warn" would fall through to `log`, as does any unknown level.
JavaScriptLogLevel logLevelOf(const std::string& level) {
    if (level == "error") return JavaScriptLogLevel::error;
    if (level == "warning") return JavaScriptLogLevel::warning;
    if (level == "debug") return JavaScriptLogLevel::debug;
    if (level == "info") return JavaScriptLogLevel::info;
    return JavaScriptLogLevel::log;
}

// Holds the delegate weakly while the host fetches the text and locks it afterwards, so a delegate
// released in the meantime is not called. A null url is still reported, as an empty optional.
Task<void> reportUrlChange(std::weak_ptr<WebKitNavigationDelegate> weakDelegate, std::shared_ptr<NSUrl> url) {
    std::optional<std::string> text;
    if (url) text = co_await url->getAbsoluteString();
    auto delegate = weakDelegate.lock();
    if (delegate && delegate->onUrlChange()) delegate->onUrlChange()(text);
}

// Asks the page host and waits for its answer. The callback is taken by value, so setting another
// one during the wait does not disturb this question. `origin` is a reference to the caller's own
// copy, so it must not be read after the `co_await`.
Task<WKPermissionDecision> askForPermission(std::function<void(PlatformWebViewPermissionRequest)> callback,
                                            std::set<std::string> types, const WKSecurityOrigin& origin) {
    toolkit::Completer<WKPermissionDecision> answer;
    // The future has to be taken first, because the completer is moved into the request on the
    // next line.
    auto decision = answer.future();
    // The callback takes the base class by value, so the request is sliced here. That works
    // because the derived class adds no state: the answering closure lives in the base.
    callback(WebKitWebViewPermissionRequest(std::move(types), origin, std::move(answer)));
    const WKPermissionDecision result = co_await std::move(decision);
    co_return result;
}

// The web's form of an origin, "https://a.example:8443", without the scheme's own port.
std::string originText(const WKSecurityOrigin& origin) {
    std::string text = origin.protocol + "://" + origin.host;
    const bool defaultPort = (origin.protocol == "https" && origin.port == 443) ||
                             (origin.protocol == "http" && origin.port == 80);
    // A port of zero or below counts as not given and is left out.
    if (origin.port > 0 && !defaultPort) text += ":" + std::to_string(origin.port);
    return text;
}

// Carries an error inside a task, so that callers meet it when they await. The `co_return` is
// never reached, but it makes this a coroutine; without it the exception would leave the call
// itself.
Task<void> failed(std::exception_ptr error) {
    std::rethrow_exception(error);
    co_return;
}

std::exception_ptr channelTaken(const std::string& name) {
    return std::make_exception_ptr(
        std::invalid_argument("A JavaScriptChannel with name `" + name + "` already exists."));
}

// Wraps a ready decision for the media capture callback, which is a plain lambda returning tasks
// and not a coroutine.
Task<WKPermissionDecision> answerAtOnce(WKPermissionDecision decision) {
    co_return decision;
}

}  // namespace

// `configuration` is built from the `proxy` member, not from the moved-from argument, which relies
// on `proxy` being declared first.
WebKitWebViewControllerCreationParams::WebKitWebViewControllerCreationParams(
    std::set<WKAudiovisualMediaTypeEnum> mediaTypesRequiringUserAction, bool allowsInlineMediaPlayback,
    WebKitProxy factories)
    : proxy(std::move(factories)), configuration(proxy.createWebViewConfiguration()) {
    std::vector<WKAudiovisualMediaTypeEnum> types(mediaTypesRequiringUserAction.begin(),
                                                  mediaTypesRequiringUserAction.end());
    // An empty set means that no media type needs a user action. It is sent as an explicit `none`,
    // so {} becomes [none], while {audio} stays [audio].
    if (types.empty()) types.push_back(WKAudiovisualMediaTypeEnum::none);
    // A constructor cannot await, so both settings are sent without waiting for the host's reply.
    toolkit::detach(configuration->setMediaTypesRequiringUserActionForPlayback(std::move(types)));
    toolkit::detach(configuration->setAllowsInlineMediaPlayback(allowsInlineMediaPlayback));
}

// Builds the host handler for a channel together with the callback it calls. Copies of these
// params share one callback, and messages keep arriving for as long as one copy lives.
WebKitJavaScriptChannelParams::WebKitJavaScriptChannelParams(std::string channelName,
                                                             std::function<void(std::string)> onMessage,
                                                             const WebKitProxy& proxy)
    : name(std::move(channelName)),
      onMessageReceived(std::make_shared<std::function<void(std::string)>>(std::move(onMessage))) {
    std::weak_ptr<std::function<void(std::string)>> weak = onMessageReceived;
    handler = proxy.createScriptMessageHandler(
        [weak](const std::shared_ptr<WKUserContentController>&, const WKScriptMessage& message) {
            // The lock also keeps the callback alive until the call returns, even if the params
            // are dropped during it.
            auto callback = weak.lock();
            if (!callback) return;
            if (message.body.isNull()) throw std::invalid_argument("a script message without a body");
            (*callback)(textOf(message.body));
        });
}

// Gives the base class a closure that completes the host's question. The completer sits behind a
// shared pointer, so all copies of the request answer the same question, and the pointer's deleter
// runs when the last copy goes.
WebKitWebViewPermissionRequest::WebKitWebViewPermissionRequest(
    std::set<std::string> requested, const WKSecurityOrigin& origin,
    toolkit::Completer<WKPermissionDecision> completer)
    : PlatformWebViewPermissionRequest(
          std::move(requested), originText(origin),
          [pending = std::shared_ptr<toolkit::Completer<WKPermissionDecision>>(
               new toolkit::Completer<WKPermissionDecision>(std::move(completer)),
               // The last copy of an unanswered request hands the question back to the system.
               [](toolkit::Completer<WKPermissionDecision>* c) {
                   // Completes before deleting, as otherwise the `co_await` in `askForPermission`
                   // would be left without an answer.
                   if (!c->isCompleted()) c->complete(WKPermissionDecision::prompt);
                   delete c;
               })](bool granted) {
              // The first answer wins and later ones are ignored: `true` followed by `false` stays
              // a grant.
              if (!pending->isCompleted())
                  pending->complete(granted ? WKPermissionDecision::grant : WKPermissionDecision::deny);
          }) {}

// Two steps are needed: `start` calls `weak_from_this`, which gives an expired pointer until a
// shared pointer owns the object. Run from the constructor, it would leave the callbacks unable to
// find their controller.
std::shared_ptr<WebKitWebViewController> WebKitWebViewController::create(
    WebKitWebViewControllerCreationParams params) {
    std::shared_ptr<WebKitWebViewController> self(new WebKitWebViewController(std::move(params)));
    self->start();
    return self;
}

WebKitWebViewController::WebKitWebViewController(WebKitWebViewControllerCreationParams params)
    : m_params(std::move(params)) {}

// Makes the web view first, as the observers and the UI delegate are attached to it. The callbacks
// capture `weak` because the controller owns these mirrors, and a strong capture would tie their
// lifetimes in a cycle.
void WebKitWebViewController::start() {
    std::weak_ptr<WebKitWebViewController> weak = weak_from_this();
    m_webView = m_params.proxy.createWebView(
        *m_params.configuration, [weak](const std::optional<std::string>& keyPath,
                                        const std::shared_ptr<Copyable>&, const NSKeyValueChangeMap& change) {
            if (auto self = weak.lock()) self->handleObservedValue(keyPath, change);
        });
    // The web view observes itself, so changes come back through the callback given at its
    // creation. Just the new value is asked for, the one key `handleObservedValue` looks up.
    toolkit::detach(
        m_webView->addObserver(*m_webView, "estimatedProgress", {NSKeyValueObservingOptionsEnum::newValue}));
    toolkit::detach(m_webView->addObserver(*m_webView, "URL", {NSKeyValueObservingOptionsEnum::newValue}));

    WKUIDelegate::Callbacks ui;
    ui.onCreateWebView = [weak](std::shared_ptr<WKWebView>, std::shared_ptr<WKWebViewConfiguration>,
                                WKNavigationAction action) {
        // No second web view: a link for another frame opens in this one.
        auto self = weak.lock();
        // An action aimed at the main frame is left alone here; any other target has its request
        // loaded into this web view.
        if (!self || action.targetFrame.isMainFrame) return;
        toolkit::detach(self->m_webView->loadRequest(action.request));
    };
    ui.requestMediaCapturePermission = [weak](std::shared_ptr<WKUIDelegate>, std::shared_ptr<WKWebView>,
                                              WKSecurityOrigin origin, WKFrameInfo,
                                              WKMediaCaptureType type) -> Task<WKPermissionDecision> {
        auto self = weak.lock();
        // With no one to ask, the question goes to the system's own prompt and is not refused.
        if (!self || !self->m_onPermissionRequest) return answerAtOnce(WKPermissionDecision::prompt);
        switch (type) {
            case WKMediaCaptureType::camera:
                return askForPermission(self->m_onPermissionRequest, {"camera"}, origin);
            case WKMediaCaptureType::cameraAndMicrophone:
                return askForPermission(self->m_onPermissionRequest, {"camera", "microphone"}, origin);
            case WKMediaCaptureType::microphone:
                return askForPermission(self->m_onPermissionRequest, {"microphone"}, origin);
            // Capture types without a name in the request's vocabulary also fall back to the
            // system prompt.
            default:
                return answerAtOnce(WKPermissionDecision::prompt);
        }
    };
    // The page's dialogs are answered at once and nothing is shown: an alert just returns, a
    // confirm counts as declined, and a text prompt yields an empty string.
    ui.runJavaScriptAlertPanel = [](std::string, WKFrameInfo) -> Task<void> { co_return; };
    ui.runJavaScriptConfirmPanel = [](std::string, WKFrameInfo) -> Task<bool> { co_return false; };
    ui.runJavaScriptTextInputPanel = [](std::string, std::optional<std::string>,
                                        WKFrameInfo) -> Task<std::string> { co_return std::string(); };
    m_uiDelegate = m_params.proxy.createUIDelegate(std::move(ui));
    // The web view receives a bare pointer, so the delegate is stored in `m_uiDelegate` before
    // this call and stays held there.
    toolkit::detach(m_webView->setUIDelegate(m_uiDelegate.get()));
}

// Passes observed changes to the current navigation delegate. A change without a new value, or
// with another key path or none, is dropped.
void WebKitWebViewController::handleObservedValue(const std::optional<std::string>& keyPath,
                                                  const NSKeyValueChangeMap& change) {
    const auto it = change.find(NSKeyValueChangeKeyEnum::newValue);
    // A local copy keeps the delegate alive if its own callback sets another one on this
    // controller.
    const auto delegate = m_currentNavigationDelegate;
    if (!delegate || it == change.end()) return;
    if (keyPath == "estimatedProgress") {
        if (delegate->onProgress() && it->second.value && it->second.value->is<double>()) {
            // The host reports a fraction and the callback takes a rounded percentage: 0.426
            // becomes 42.6 and is reported as 43. A value that is not a double is skipped.
            delegate->onProgress()(static_cast<int>(std::lround(it->second.value->as<double>() * 100)));
        }
    } else if (keyPath == "URL") {
        if (delegate->onUrlChange()) {
            // Reading the text takes a round trip to the host, so it runs as a detached task. An
            // object that is not an `NSUrl` casts to null and is reported as no URL.
            toolkit::detach(reportUrlChange(delegate, std::dynamic_pointer_cast<NSUrl>(it->second.object)));
        }
    }
}

Task<void> WebKitWebViewController::setJavaScriptMode(JavaScriptMode mode) {
    return m_webView->configuration()->preferences()->setJavaScriptEnabled(mode ==
                                                                           JavaScriptMode::unrestricted);
}

Task<void> WebKitWebViewController::setPlatformNavigationDelegate(
    std::shared_ptr<WebKitNavigationDelegate> delegate) {
    // The member is set before the host call because the web view gets a bare pointer to the
    // delegate's mirror. The delegate must not be null on this overload.
    m_currentNavigationDelegate = std::move(delegate);
    return m_webView->setNavigationDelegate(m_currentNavigationDelegate->navigationDelegate().get());
}

Task<void> WebKitWebViewController::setPlatformNavigationDelegate(
    std::shared_ptr<webview_platform::PlatformNavigationDelegate> delegate) {
    // A null delegate and one of another platform both cast to null, and the task then fails with
    // the current delegate left in place.
    auto webKitDelegate = std::dynamic_pointer_cast<WebKitNavigationDelegate>(std::move(delegate));
    if (!webKitDelegate) {
        return failed(std::make_exception_ptr(
            std::invalid_argument("the navigation delegate was not made by the WebKit platform")));
    }
    // The argument now has the WebKit type, so this picks the other overload and does not call
    // itself.
    return setPlatformNavigationDelegate(std::move(webKitDelegate));
}

Task<void> WebKitWebViewController::addJavaScriptChannel(webview_platform::JavaScriptChannelParams params) {
    // Checked before the handler is built: a taken name sends nothing at all.
    if (m_javaScriptChannels.count(params.name) != 0) return failed(channelTaken(params.name));
    // Uses the controller's own proxy, not the default one, so that replaced factories also build
    // the channel handlers.
    return addJavaScriptChannel(WebKitJavaScriptChannelParams(
        std::move(params.name), std::move(params.onMessageReceived), m_params.proxy));
}

Task<void> WebKitWebViewController::addJavaScriptChannel(WebKitJavaScriptChannelParams params) {
    const std::string name = params.name;
    // Repeated here because this overload can be called directly, without the check above.
    if (m_javaScriptChannels.count(name) != 0) return failed(channelTaken(name));
    return addChannelOnHost(std::move(params));
}

// Records the channel, then sends a script and the handler. For a channel "notes" the script is
// `window.notes = webkit.messageHandlers.notes;`, so page code can call `notes.postMessage(...)`.
Task<void> WebKitWebViewController::addChannelOnHost(WebKitJavaScriptChannelParams params) {
    // Name and handler are copied out first, since `params` is moved into the map while both are
    // still needed.
    const std::string name = params.name;
    const auto handler = params.handler;
    // Stored before the first wait, so a second request for the same name fails even while this
    // one is under way. The map entry also keeps the callback alive, which the handler refers to
    // weakly.
    m_javaScriptChannels.emplace(name, std::move(params));
    const auto controller = m_webView->configuration()->userContentController();
    // The page's own channels reach the main frame only, so an embedded frame cannot
    // speak for the page; the console channel listens to every frame.
    WKUserScript global{"window." + name + " = webkit.messageHandlers." + name + ";",
                        WKUserScriptInjectionTimeEnum::atDocumentStart, name != kConsoleChannel};
    // Both calls are made before either is awaited, so the handler does not wait for the reply
    // about the script.
    auto addScript = controller->addUserScript(std::move(global));
    auto addHandler = controller->addScriptMessageHandler(*handler, name);
    co_await std::move(addScript);
    co_await std::move(addHandler);
}

Task<void> WebKitWebViewController::setOnConsoleMessage(
    std::function<void(JavaScriptLogLevel, std::string)> callback) {
    // The channel reads this member at each message, and messages are dropped while it is empty.
    m_onConsoleMessage = std::move(callback);
    std::weak_ptr<WebKitWebViewController> weak = weak_from_this();
    auto addChannel = addJavaScriptChannel(kConsoleChannel, [weak](std::string text) {
        auto self = weak.lock();
        if (!self || !self->m_onConsoleMessage) return;
        // Expects the object that `fltLog` builds: `console.warn("a", "b")` arrives with level
        // "warning" and message "a, b". The message text is required, whereas a missing or
        // non-text level is tolerated.
        const toolkit::Json message = toolkit::parseJson(text);
        if (!message.is_object() || !message.contains("message") || !message["message"].is_string()) {
            throw toolkit::FormatError("a console message without a text message");
        }
        const std::string level = message.contains("level") && message["level"].is_string()
                                      ? message["level"].get<std::string>()
                                      : "";
        self->m_onConsoleMessage(logLevelOf(level), message["message"].get<std::string>());
    });
    // Requested after the channel, since the script posts to that channel's handler. It runs at
    // document start, ahead of the page's own scripts, so that their first console calls are
    // caught.
    auto addScript = m_webView->configuration()->userContentController()->addUserScript(
        WKUserScript{kConsoleScript, WKUserScriptInjectionTimeEnum::atDocumentStart, true});
    co_await std::move(addChannel);
    co_await std::move(addScript);
}

Task<void> WebKitWebViewController::loadRequest(LoadRequestParams params) {
    if (QUrl(QString::fromStdString(params.uri)).scheme().isEmpty()) {
        return failed(std::make_exception_ptr(
            std::invalid_argument("LoadRequestParams#uri is required to have a scheme.")));
    }
    return m_webView->loadRequest(NSUrlRequest{params.uri, "get", std::nullopt, params.headers});
}

// Runs the script for its effects and discards its value. Host errors other than the one excused
// below reach the caller.
Task<void> WebKitWebViewController::runJavaScript(std::string script) {
    auto pending = m_webView->evaluateJavaScript(std::move(script));
    try {
        (void)co_await std::move(pending);
    } catch (const NSErrorException& e) {
        // A script whose value the host cannot return (undefined, say) still ran.
        if (e.error().code != 5) throw;
    }
}

Task<std::string> WebKitWebViewController::getUserAgent() {
    // The local copy keeps the web view alive across both waits, and no member is touched after
    // the first one.
    const auto webView = m_webView;
    const std::optional<std::string> custom = co_await webView->getCustomUserAgent();
    // A custom agent that is set and not empty wins; otherwise the page is asked for the browser's
    // own.
    if (custom && !custom->empty()) co_return *custom;
    const StandardValue evaluated = co_await webView->evaluateJavaScript("navigator.userAgent;");
    if (!evaluated.is<std::string>()) throw std::runtime_error("the web view gave no user agent");
    co_return evaluated.as<std::string>();
}

Task<void> WebKitWebViewController::setUserAgent(std::string userAgent) {
    return m_webView->setCustomUserAgent(std::move(userAgent));
}

Task<void> WebKitWebViewController::reload() {
    return m_webView->reload();
}

Task<void> WebKitWebViewController::setBackgroundTransparent() {
    return m_webView->setBackgroundTransparent();
}

Task<void> WebKitWebViewController::setInspectable(bool inspectable) {
    return m_webView->setInspectable(inspectable);
}

// Sends the event at the point (0, 0). An iOS web view gives a failed task and nothing reaches the
// host.
Task<void> WebKitWebViewController::sendMacMouseDownEvent() {
    if (m_webView->kind() == WKWebView::Kind::iOS) {
        return failed(
            std::make_exception_ptr(std::logic_error("sendMacMouseDownEvent is not implemented on iOS")));
    }
    return m_webView->sendMacMouseDownEvent(0.0, 0.0);
}

}  // namespace webview_webkit
