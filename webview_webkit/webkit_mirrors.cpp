/*
 * Turns method calls on the player's mirrors into messages to the host. A method builds an
 * argument list that starts with the mirror's own identifier, names other mirrors by theirs, and
 * sends it to a group and operation. The create functions go through createOnHost, which registers
 * the mirror before its identifier is used. Mirrors of the parts of a configuration or web view
 * are made on first access and cached. copy() rebuilds a mirror from its manager and callbacks and
 * leaves those caches behind.
 */
#include "webview_webkit/webkit_mirrors.h"

namespace webview_webkit {

using toolkit::StandardValue;
using toolkit::Task;
using toolkit::ValueList;

namespace {

// Named lists throughout: g++ 12 cannot take a braced list as a coroutine's argument
// inside another coroutine.
Task<void> callIgnoringResult(std::string group, std::string operation, ValueList arguments) {
    // Drops the value but not a failure, which still comes out of the await.
    co_await callHostApi(std::move(group), std::move(operation), std::move(arguments));
}

}  // namespace

// The new mirror shares the manager and observer callback. Nothing here registers it or tells the
// host about it.
std::unique_ptr<Copyable> WKPreferences::copy() const {
    return std::make_unique<WKPreferences>(&instanceManager(), observeValue());
}

Task<void> WKPreferences::setJavaScriptEnabled(bool enabled) const {
    // identifier() runs here and not inside the task, so a mirror its manager does not hold fails
    // at the call itself.
    return callIgnoringResult("WKPreferencesHostApi", "setJavaScriptEnabled",
                              ValueList{identifier(), enabled});
}

WKScriptMessageHandler::WKScriptMessageHandler(DidReceiveScriptMessage didReceiveScriptMessage,
                                               InstanceManager* instanceManager, ObserveValue observeValue)
    : NSObject(instanceManager, std::move(observeValue)),
      m_didReceiveScriptMessage(std::move(didReceiveScriptMessage)) {}

std::unique_ptr<Copyable> WKScriptMessageHandler::copy() const {
    return std::make_unique<WKScriptMessageHandler>(m_didReceiveScriptMessage, &instanceManager(),
                                                    observeValue());
}

// The handle comes back before the host has answered, and can be passed to addScriptMessageHandler
// at once because host calls keep their order.
std::shared_ptr<WKScriptMessageHandler> WKScriptMessageHandler::create(DidReceiveScriptMessage didReceive) {
    return createOnHost(std::make_unique<WKScriptMessageHandler>(std::move(didReceive)),
                        "WKScriptMessageHandlerHostApi", "create");
}

std::unique_ptr<Copyable> WKUserContentController::copy() const {
    return std::make_unique<WKUserContentController>(&instanceManager(), observeValue());
}

// Both objects travel as identifiers, so handler has to be held by its manager too. With
// controller 4 and handler 6 the list is 4, 6, name.
Task<void> WKUserContentController::addScriptMessageHandler(const WKScriptMessageHandler& handler,
                                                            std::string name) const {
    return callIgnoringResult("WKUserContentControllerHostApi", "addScriptMessageHandler",
                              ValueList{identifier(), handler.identifier(), std::move(name)});
}

// The script is sent by value as data, not as a mirror, so it needs no registration.
Task<void> WKUserContentController::addUserScript(WKUserScript script) const {
    return callIgnoringResult("WKUserContentControllerHostApi", "addUserScript",
                              ValueList{identifier(), userScriptData(script)});
}

// The cached content controller and preferences are not carried over: a copy starts without them
// and makes its own on first access.
std::unique_ptr<Copyable> WKWebViewConfiguration::copy() const {
    return std::make_unique<WKWebViewConfiguration>(&instanceManager(), observeValue());
}

std::shared_ptr<WKWebViewConfiguration> WKWebViewConfiguration::create() {
    return createOnHost(std::make_unique<WKWebViewConfiguration>(), "WKWebViewConfigurationHostApi",
                        "create");
}

std::shared_ptr<WKUserContentController> WKWebViewConfiguration::userContentController() const {
    // For configuration 5 and a new controller 9 the host gets 9, 5: the new object first, then
    // the one to take it from. The new mirror gets this configuration's manager, so both
    // identifiers come from the same one.
    if (!m_userContentController) {
        m_userContentController =
            createOnHost(std::make_unique<WKUserContentController>(&instanceManager()),
                         "WKUserContentControllerHostApi", "createFromWebViewConfiguration", {identifier()});
    }
    return m_userContentController;
}

std::shared_ptr<WKPreferences> WKWebViewConfiguration::preferences() const {
    // Cached so that repeated calls do not bind further mirrors to the same host object.
    if (!m_preferences) {
        m_preferences =
            createOnHost(std::make_unique<WKPreferences>(&instanceManager()), "WKPreferencesHostApi",
                         "createFromWebViewConfiguration", {identifier()});
    }
    return m_preferences;
}

Task<void> WKWebViewConfiguration::setAllowsInlineMediaPlayback(bool allow) const {
    return callIgnoringResult("WKWebViewConfigurationHostApi", "setAllowsInlineMediaPlayback",
                              ValueList{identifier(), allow});
}

Task<void> WKWebViewConfiguration::setMediaTypesRequiringUserActionForPlayback(
    std::vector<WKAudiovisualMediaTypeEnum> types) const {
    // The types form one nested list, sent as the second argument: two types give the identifier
    // and a list of two, no types the identifier and an empty list.
    ValueList wire;
    for (auto t : types) wire.push_back(enumData("WKAudiovisualMediaTypeEnumData", t));
    return callIgnoringResult("WKWebViewConfigurationHostApi", "setMediaTypesRequiringUserActionForPlayback",
                              ValueList{identifier(), std::move(wire)});
}

WKNavigationDelegate::WKNavigationDelegate(Callbacks callbacks, InstanceManager* instanceManager,
                                           ObserveValue observeValue)
    : NSObject(instanceManager, std::move(observeValue)), m_callbacks(std::move(callbacks)) {}

// Takes the whole set of callbacks along, so an event delivered to the copy runs the same
// functions.
std::unique_ptr<Copyable> WKNavigationDelegate::copy() const {
    return std::make_unique<WKNavigationDelegate>(m_callbacks, &instanceManager(), observeValue());
}

std::shared_ptr<WKNavigationDelegate> WKNavigationDelegate::create(Callbacks callbacks) {
    return createOnHost(std::make_unique<WKNavigationDelegate>(std::move(callbacks)),
                        "WKNavigationDelegateHostApi", "create");
}

WKUIDelegate::WKUIDelegate(Callbacks callbacks, InstanceManager* instanceManager, ObserveValue observeValue)
    : NSObject(instanceManager, std::move(observeValue)), m_callbacks(std::move(callbacks)) {}

std::unique_ptr<Copyable> WKUIDelegate::copy() const {
    return std::make_unique<WKUIDelegate>(m_callbacks, &instanceManager(), observeValue());
}

std::shared_ptr<WKUIDelegate> WKUIDelegate::create(Callbacks callbacks) {
    return createOnHost(std::make_unique<WKUIDelegate>(std::move(callbacks)), "WKUIDelegateHostApi",
                        "create");
}

WKWebView::WKWebView(Kind kind, InstanceManager* instanceManager, ObserveValue observeValue)
    : NSObject(instanceManager, std::move(observeValue)), m_kind(kind) {}

std::unique_ptr<Copyable> WKWebView::copy() const {
    return std::make_unique<WKWebView>(m_kind, &instanceManager(), observeValue());
}

std::shared_ptr<WKWebView> WKWebView::create(Kind kind, const WKWebViewConfiguration& configuration,
                                             ObserveValue observeValue) {
    // nullptr leaves the manager at its default so that the observer can follow it. kind stays in
    // the mirror and is not sent; configuration is read for its identifier and not stored.
    return createOnHost(std::make_unique<WKWebView>(kind, nullptr, std::move(observeValue)),
                        "WKWebViewHostApi", "create", {configuration.identifier()});
}

std::shared_ptr<WKWebViewConfiguration> WKWebView::configuration() const {
    if (!m_configuration) {
        // The host gets the new mirror's identifier, then this web view's, as for the parts of a
        // configuration.
        m_configuration = createOnHost(std::make_unique<WKWebViewConfiguration>(&instanceManager()),
                                       "WKWebViewConfigurationHostApi", "createFromWebView", {identifier()});
    }
    return m_configuration;
}

// For web view 7 the list 1.5, 2.0 becomes 7, 1.5, 2.0, and an empty list becomes just 7. The list
// is taken by value because its elements are moved out.
ValueList WKWebView::withOwnIdentifier(ValueList furtherArguments) const {
    ValueList arguments{identifier()};
    for (auto& a : furtherArguments) arguments.push_back(std::move(a));
    return arguments;
}

// A null delegate is sent as a null value, so the host still gets two arguments. This mirror keeps
// no reference to the delegate, so the caller has to hold on to it: once its mirror is dropped,
// the host is told to dispose of the object.
Task<void> WKWebView::setUIDelegate(const WKUIDelegate* delegate) const {
    return callIgnoringResult(
        "WKWebViewHostApi", "setUIDelegate",
        withOwnIdentifier(ValueList{delegate ? StandardValue(delegate->identifier()) : StandardValue()}));
}

// The same rules as for setUIDelegate apply to null and to holding the delegate.
Task<void> WKWebView::setNavigationDelegate(const WKNavigationDelegate* delegate) const {
    return callIgnoringResult(
        "WKWebViewHostApi", "setNavigationDelegate",
        withOwnIdentifier(ValueList{delegate ? StandardValue(delegate->identifier()) : StandardValue()}));
}

Task<void> WKWebView::loadRequest(NSUrlRequest request) const {
    return callIgnoringResult(
        "WKWebViewHostApi", "loadRequest",
        withOwnIdentifier(ValueList{toolkit::CustomValue{"NSUrlRequestData", requestFields(request)}}));
}

namespace {

Task<StandardValue> evaluateConvertingErrors(Task<StandardValue> pending) {
    // Carries the converted error out of the catch block, so that it is thrown after handling of
    // the original failure has ended.
    std::optional<NSErrorException> converted;
    try {
        StandardValue result = co_await std::move(pending);
        co_return result;
    } catch (const HostApiException& e) {
        // Tests by pointer, so details that are not a custom value lead to the rethrow below and
        // not to an access error.
        const auto* details = std::get_if<toolkit::CustomValue>(&e.wireDetails().value);
        // A failure without Foundation details keeps its own type, since a bare throw passes on
        // the same exception.
        if (!details || details->type != "NSErrorData") throw;
        converted.emplace(e, errorFromFields(details->fields));
    }
    // Reached only with converted set: success has returned above and other failures were
    // rethrown.
    throw *converted;
}

}  // namespace

// On success the script's result is passed on as the host encoded it.
Task<StandardValue> WKWebView::evaluateJavaScript(std::string script) const {
    return evaluateConvertingErrors(callHostApi("WKWebViewHostApi", "evaluateJavaScript",
                                                withOwnIdentifier(ValueList{std::move(script)})));
}

Task<std::optional<std::string>> WKWebView::getCustomUserAgent() const {
    return callHostApiForText("WKWebViewHostApi", "getCustomUserAgent", withOwnIdentifier({}));
}

// Takes a plain string, so a null cannot be sent through this method.
Task<void> WKWebView::setCustomUserAgent(std::string userAgent) const {
    return callIgnoringResult("WKWebViewHostApi", "setCustomUserAgent",
                              withOwnIdentifier(ValueList{std::move(userAgent)}));
}

Task<void> WKWebView::reload() const {
    return callIgnoringResult("WKWebViewHostApi", "reload", withOwnIdentifier({}));
}

Task<void> WKWebView::setBackgroundTransparent() const {
    return callIgnoringResult("WKWebViewHostApi", "setBackgroundTransparent", withOwnIdentifier({}));
}

Task<void> WKWebView::setInspectable(bool inspectable) const {
    return callIgnoringResult("WKWebViewHostApi", "setInspectable",
                              withOwnIdentifier(ValueList{inspectable}));
}

Task<void> WKWebView::sendMacMouseDownEvent(double x, double y) const {
    return callIgnoringResult("WKWebViewHostApi", "sendMacMouseDownEvent",
                              withOwnIdentifier(ValueList{x, y}));
}

std::unique_ptr<Copyable> UIViewBase::copy() const {
    return std::make_unique<UIViewBase>(&instanceManager(), observeValue());
}

// Needed although UIViewBase has a copy(): without it, copying through a base pointer would give a
// UIViewBase and lose the scroll view type.
std::unique_ptr<Copyable> UIScrollView::copy() const {
    return std::make_unique<UIScrollView>(&instanceManager(), observeValue());
}

// The callback may be empty; the handler for scroll events checks it before the call.
UIScrollViewDelegate::UIScrollViewDelegate(ScrollViewDidScroll scrollViewDidScroll,
                                           InstanceManager* instanceManager, ObserveValue observeValue)
    : NSObject(instanceManager, std::move(observeValue)),
      m_scrollViewDidScroll(std::move(scrollViewDidScroll)) {}

std::unique_ptr<Copyable> UIScrollViewDelegate::copy() const {
    return std::make_unique<UIScrollViewDelegate>(m_scrollViewDidScroll, &instanceManager(), observeValue());
}

}  // namespace webview_webkit
