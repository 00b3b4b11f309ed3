/*
 * Answers the calls the host makes into the player about web views. A handler is registered under
 * a group and operation name; when the host calls that name, it turns the identifiers in the
 * argument list into mirrors and the wire records into structs, then runs the callback stored in
 * the addressed mirror. Its Reply goes back to the host: nullopt for plain events, a value where
 * the host asked for a decision. Where no callback is set, events are dropped, decisions get a
 * default, and script messages and JavaScript panels throw.
 */
#include "toolkit/async/completer.h"
#include "toolkit/core/singletons.h"
#include "webview_webkit/callback_arguments.h"
#include "webview_webkit/callback_channel.h"
#include "webview_webkit/webkit_mirrors.h"

namespace webview_webkit {
namespace {

using toolkit::CustomValue;
using toolkit::StandardValue;
using toolkit::Task;
using toolkit::ValueList;
using Reply = std::optional<StandardValue>;

// The host wraps an enum in a record whose first field is the enumerator's integer value, so a 1
// there becomes the enumerator of E with value 1. The numbering of E has to match the host's.
template <class E>
E enumArgument(const ValueList& args, std::size_t i, const std::string& type) {
    return static_cast<E>(fieldsOf(args.at(i), type).at(0).as<std::int64_t>());
}

WKFrameInfo frameArgument(const ValueList& args, std::size_t i) {
    return frameInfoFromFields(fieldsOf(args.at(i), "WKFrameInfoData"));
}

WKNavigationAction actionArgument(const ValueList& args, std::size_t i) {
    return navigationActionFromFields(fieldsOf(args.at(i), "WKNavigationActionData"));
}

NSError errorArgument(const ValueList& args, std::size_t i) {
    return errorFromFields(fieldsOf(args.at(i), "NSErrorData"));
}

// For calls that have no default answer; "alert", for example, gives "the mirror has no alert
// callback". Being noreturn, it lets the caller use the callback right after the check.
[[noreturn]] void missingCallback(const char* which) {
    throw std::runtime_error(std::string("the mirror has no ") + which + " callback");
}

// ---- navigation delegate ----

// An event of the navigation delegate with the web view and one further argument.
template <class Arg>
Task<Reply> navigationEvent(
    std::function<void(std::shared_ptr<WKWebView>, Arg)> WKNavigationDelegate::Callbacks::*member,
    ValueList args, Arg (*read)(const ValueList&, std::size_t)) {
    // Argument 0 names the delegate, 1 the web view, and 2 is the event's own value, which read
    // decodes. They are read even when no callback is set.
    const auto delegate = lookUp<WKNavigationDelegate>(args, 0);
    auto webView = lookUp<WKWebView>(args, 1);
    Arg value = read(args, 2);
    // A reference is enough because the call ends before delegate, which owns the callbacks, is
    // released. Handlers that await their callback copy it instead.
    const auto& callback = delegate->callbacks().*member;
    if (callback) callback(std::move(webView), std::move(value));
    co_return std::nullopt;
}

// Not a coroutine itself: it hands on the task of navigationEvent. Arg is deduced from the
// callback member and from optionalText, so the two have to agree on an optional string.
Task<Reply> didFinishNavigation(ValueList args) {
    return navigationEvent(&WKNavigationDelegate::Callbacks::didFinishNavigation, std::move(args),
                           optionalText);
}

Task<Reply> didStartProvisionalNavigation(ValueList args) {
    return navigationEvent(&WKNavigationDelegate::Callbacks::didStartProvisionalNavigation, std::move(args),
                           optionalText);
}

Task<Reply> decidePolicyForNavigationAction(ValueList args) {
    const auto delegate = lookUp<WKNavigationDelegate>(args, 0);
    auto webView = lookUp<WKWebView>(args, 1);
    auto action = actionArgument(args, 2);
    // The answer when the delegate has no such callback: the navigation goes ahead.
    auto policy = WKNavigationActionPolicyEnum::allow;
    // Copied, not referenced: if the callback is a lambda coroutine, its captures live in the
    // function object, which has to outlast the await.
    if (const auto callback = delegate->callbacks().decidePolicyForNavigationAction) {
        policy = co_await callback(std::move(webView), std::move(action));
    }
    co_return StandardValue(enumData("WKNavigationActionPolicyEnumData", policy));
}

Task<Reply> didFailNavigation(ValueList args) {
    return navigationEvent(&WKNavigationDelegate::Callbacks::didFailNavigation, std::move(args),
                           errorArgument);
}

Task<Reply> didFailProvisionalNavigation(ValueList args) {
    return navigationEvent(&WKNavigationDelegate::Callbacks::didFailProvisionalNavigation, std::move(args),
                           errorArgument);
}

// Not built on navigationEvent, because this event has nothing after the web view and read would
// ask for argument 2.
Task<Reply> webContentProcessDidTerminate(ValueList args) {
    const auto delegate = lookUp<WKNavigationDelegate>(args, 0);
    auto webView = lookUp<WKWebView>(args, 1);
    if (const auto& callback = delegate->callbacks().webViewWebContentProcessDidTerminate)
        callback(std::move(webView));
    co_return std::nullopt;
}

// Bridges a callback that answers through a completion function to a reply that is awaited. The
// completion may run during the callback or after it has returned.
Task<Reply> didReceiveAuthenticationChallenge(ValueList args) {
    const auto delegate = lookUp<WKNavigationDelegate>(args, 0);
    auto webView = lookUp<WKWebView>(args, 1);
    auto challenge = lookUp<NSUrlAuthenticationChallenge>(args, 2);
    const auto& callback = delegate->callbacks().didReceiveAuthenticationChallenge;
    if (!callback) {
        co_return StandardValue(CustomValue{
            "AuthenticationChallengeResponse",
            {static_cast<std::int64_t>(NSUrlSessionAuthChallengeDisposition::rejectProtectionSpace),
             nullptr}});
    }
    // The completion function gets a copy of the completer that shares its state, so completing
    // the copy resolves future.
    toolkit::Completer<CustomValue> answered;
    auto future = answered.future();
    callback(std::move(webView), std::move(challenge),
             [answered](NSUrlSessionAuthChallengeDisposition disposition,
                        std::shared_ptr<NSUrlCredential> credential) mutable {
                 // The first answer counts; a repeated call is ignored instead of completing
                 // twice.
                 if (answered.isCompleted()) return;
                 // Stays null without a credential. Otherwise the credential travels as its
                 // identifier, so its manager has to hold it.
                 StandardValue credentialId;
                 if (credential) credentialId = credential->identifier();
                 answered.complete(CustomValue{"AuthenticationChallengeResponse",
                                               {static_cast<std::int64_t>(disposition), credentialId}});
             });
    // Gives up this frame's own hold on the original completer, leaving it to the copies in the
    // completion function. Otherwise the waiting frame would itself keep alive an answer nobody
    // can give once the callback has discarded the completion.
    answered = toolkit::Completer<CustomValue>();
    const CustomValue response = co_await std::move(future);
    co_return StandardValue(response);
}

// ---- script messages ----

Task<Reply> didReceiveScriptMessage(ValueList args) {
    const auto handler = lookUp<WKScriptMessageHandler>(args, 0);
    auto controller = lookUp<WKUserContentController>(args, 1);
    const auto& fields = fieldsOf(args.at(2), "WKScriptMessageData");
    // Guards the access to fields[1] below. Field 0 is not passed on to the callback.
    if (fields.size() != 2) throw toolkit::TypeError("a script message has two fields");
    if (!handler->didReceiveScriptMessage()) missingCallback("script message");
    handler->didReceiveScriptMessage()(controller, WKScriptMessage{fields[1]});
    co_return std::nullopt;
}

// ---- UI delegate ----

Task<Reply> onCreateWebView(ValueList args) {
    // The reply is empty whether or not a callback is set, so the callback has no way to hand a
    // new web view back to the host.
    const auto delegate = lookUp<WKUIDelegate>(args, 0);
    auto webView = lookUp<WKWebView>(args, 1);
    auto configuration = lookUp<WKWebViewConfiguration>(args, 2);
    auto action = actionArgument(args, 3);
    if (const auto& callback = delegate->callbacks().onCreateWebView)
        callback(std::move(webView), std::move(configuration), std::move(action));
    co_return std::nullopt;
}

Task<Reply> requestMediaCapturePermission(ValueList args) {
    auto delegate = lookUp<WKUIDelegate>(args, 0);
    auto webView = lookUp<WKWebView>(args, 1);
    auto origin = securityOriginFromFields(fieldsOf(args.at(2), "WKSecurityOriginData"));
    auto frame = frameArgument(args, 3);
    const auto type = enumArgument<WKMediaCaptureType>(args, 4, "WKMediaCaptureTypeData");
    // Without a callback the decision is neither a grant nor a denial.
    auto decision = WKPermissionDecision::prompt;
    if (const auto callback = delegate->callbacks().requestMediaCapturePermission) {
        decision = co_await callback(delegate, std::move(webView), std::move(origin), std::move(frame), type);
    }
    co_return StandardValue(enumData("WKPermissionDecisionData", decision));
}

// The reply carries no value but still waits for the callback's task, so the end of that task is
// what the host sees as the end of the alert.
Task<Reply> runJavaScriptAlertPanel(ValueList args) {
    const auto delegate = lookUp<WKUIDelegate>(args, 0);
    const auto callback = delegate->callbacks().runJavaScriptAlertPanel;
    if (!callback) missingCallback("alert");
    co_await callback(args.at(1).as<std::string>(), frameArgument(args, 2));
    co_return std::nullopt;
}

Task<Reply> runJavaScriptConfirmPanel(ValueList args) {
    const auto delegate = lookUp<WKUIDelegate>(args, 0);
    const auto callback = delegate->callbacks().runJavaScriptConfirmPanel;
    if (!callback) missingCallback("confirm");
    const bool confirmed = co_await callback(args.at(1).as<std::string>(), frameArgument(args, 2));
    co_return StandardValue(confirmed);
}

// The optional text at argument 2 moves the frame to 3; the alert and confirm handlers read it at
// 2.
Task<Reply> runJavaScriptTextInputPanel(ValueList args) {
    const auto delegate = lookUp<WKUIDelegate>(args, 0);
    const auto callback = delegate->callbacks().runJavaScriptTextInputPanel;
    if (!callback) missingCallback("text input");
    std::string text =
        co_await callback(args.at(1).as<std::string>(), optionalText(args, 2), frameArgument(args, 3));
    co_return StandardValue(std::move(text));
}

// ---- objects the host announces, scrolling ----

Task<Reply> configurationCreated(ValueList args) {
    // The reverse of createOnHost: the host's object already exists and brings its own identifier,
    // so the mirror is registered under that one and no create call is sent.
    NSObject::globalInstanceManager().addHostCreatedInstance(std::make_unique<WKWebViewConfiguration>(),
                                                             identifierArgument(args, 0));
    co_return std::nullopt;
}

Task<Reply> scrollViewDidScroll(ValueList args) {
    const auto delegate = lookUp<UIScrollViewDelegate>(args, 0);
    auto scrollView = lookUp<UIScrollView>(args, 1);
    const double x = args.at(2).as<double>();
    const double y = args.at(3).as<double>();
    if (const auto& callback = delegate->scrollViewDidScroll()) callback(std::move(scrollView), x, y);
    co_return std::nullopt;
}

// Registers the handlers in its constructor and holds no data; it is a type so that Singleton can
// run that constructor once.
struct WebKitCallbacks {
    WebKitCallbacks() {
        // Group and operation are the address the host calls, so these strings have to match the
        // host's. The function names may differ, as webContentProcessDidTerminate does.
        const std::string nav = "WKNavigationDelegateFlutterApi";
        setCallbackHandler(nav, "didFinishNavigation", didFinishNavigation);
        setCallbackHandler(nav, "didStartProvisionalNavigation", didStartProvisionalNavigation);
        setCallbackHandler(nav, "decidePolicyForNavigationAction", decidePolicyForNavigationAction);
        setCallbackHandler(nav, "didFailNavigation", didFailNavigation);
        setCallbackHandler(nav, "didFailProvisionalNavigation", didFailProvisionalNavigation);
        setCallbackHandler(nav, "webViewWebContentProcessDidTerminate", webContentProcessDidTerminate);
        setCallbackHandler(nav, "didReceiveAuthenticationChallenge", didReceiveAuthenticationChallenge);
        setCallbackHandler("WKScriptMessageHandlerFlutterApi", "didReceiveScriptMessage",
                           didReceiveScriptMessage);
        const std::string ui = "WKUIDelegateFlutterApi";
        setCallbackHandler(ui, "onCreateWebView", onCreateWebView);
        setCallbackHandler(ui, "requestMediaCapturePermission", requestMediaCapturePermission);
        setCallbackHandler(ui, "runJavaScriptAlertPanel", runJavaScriptAlertPanel);
        setCallbackHandler(ui, "runJavaScriptConfirmPanel", runJavaScriptConfirmPanel);
        setCallbackHandler(ui, "runJavaScriptTextInputPanel", runJavaScriptTextInputPanel);
        setCallbackHandler("WKWebViewConfigurationFlutterApi", "create", configurationCreated);
        setCallbackHandler("UIScrollViewDelegateFlutterApi", "scrollViewDidScroll", scrollViewDidScroll);
    }
};

}  // namespace

// createOnHost calls this for each mirror it makes; once the singleton exists, nothing is
// registered again.
void installWebKitCallbacks() {
    toolkit::Singleton<WebKitCallbacks>::instance();
}

}  // namespace webview_webkit
