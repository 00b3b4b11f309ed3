/*
 * Connects the page-level handlers of WebKitNavigationDelegate to the WebKit navigation callbacks.
 * create() builds lambdas that hold a weak reference and gives them to the proxy, which makes the
 * mirror; an event then locks the reference, checks for a handler and calls it with translated
 * data. Without a handler, navigations are allowed, challenges get default handling and other
 * events are dropped. Handlers are looked up when the event arrives, so one set after create()
 * still takes effect.
 */
#include "webview_webkit/webkit_navigation_delegate.h"

namespace webview_webkit {

using toolkit::StandardValue;

WebKitWebResourceError WebKitWebResourceError::fromNSError(const NSError& error,
                                                           std::optional<std::string> url) {
    WebKitWebResourceError out;
    out.errorCode = error.code;
    // Codes 1 to 5 map to the enum's values 0 to 4, so code 2 becomes value 1. Other codes, such
    // as 0 or 6, leave errorType as constructed.
    if (error.code >= 1 && error.code <= 5) out.errorType = static_cast<WebResourceErrorType>(error.code - 1);
    for (const auto& [k, v] : error.userInfo)
        if (k == StandardValue("NSLocalizedDescription") && v.is<std::string>())
            out.description = v.as<std::string>();
    out.url = std::move(url);
    return out;
}

namespace {

// The entry counts only if its value is a string; otherwise the error is reported without a URL.
std::optional<std::string> failingUrl(const NSError& error) {
    for (const auto& [k, v] : error.userInfo)
        if (k == StandardValue("NSErrorFailingURLStringKey") && v.is<std::string>())
            return v.as<std::string>();
    return std::nullopt;
}

// Takes the callback by value, so it lives in this coroutine's frame and outlasts the await even
// if the delegate goes away meanwhile.
toolkit::Task<WKNavigationActionPolicyEnum> decidePolicy(
    std::function<toolkit::Task<NavigationDecision>(NavigationRequest)> callback, WKNavigationAction action) {
    const NavigationDecision decision =
        co_await callback(NavigationRequest{action.request.url, action.targetFrame.isMainFrame});
    // A decision other than navigate cancels.
    co_return decision == NavigationDecision::navigate ? WKNavigationActionPolicyEnum::allow
                                                       : WKNavigationActionPolicyEnum::cancel;
}

}  // namespace

std::shared_ptr<WebKitNavigationDelegate> WebKitNavigationDelegate::create(const WebKitProxy& proxy) {
    std::shared_ptr<WebKitNavigationDelegate> self(new WebKitNavigationDelegate());
    // self will own the mirror and the mirror owns these lambdas, so a strong capture would form a
    // cycle that is not released.
    std::weak_ptr<WebKitNavigationDelegate> weak = self;
    WKNavigationDelegate::Callbacks callbacks;
    callbacks.didStartProvisionalNavigation = [weak](std::shared_ptr<WKWebView>,
                                                     std::optional<std::string> url) {
        if (auto d = weak.lock(); d && d->m_onPageStarted) d->m_onPageStarted(url.value_or(""));
    };
    callbacks.didFinishNavigation = [weak](std::shared_ptr<WKWebView>, std::optional<std::string> url) {
        if (auto d = weak.lock(); d && d->m_onPageFinished) d->m_onPageFinished(url.value_or(""));
    };
    callbacks.decidePolicyForNavigationAction =
        [weak](std::shared_ptr<WKWebView>,
               WKNavigationAction action) -> toolkit::Task<WKNavigationActionPolicyEnum> {
        auto d = weak.lock();
        if (!d || !d->m_onNavigationRequest) {
            // The outer lambda is not a coroutine and needs a task to return. The inner one
            // captures nothing, because its closure is gone before the task is awaited.
            return []() -> toolkit::Task<WKNavigationActionPolicyEnum> {
                co_return WKNavigationActionPolicyEnum::allow;
            }();
        }
        return decidePolicy(d->m_onNavigationRequest, std::move(action));
    };
    const auto reportError = [weak](std::shared_ptr<WKWebView>, NSError error) {
        if (auto d = weak.lock(); d && d->m_onWebResourceError)
            d->m_onWebResourceError(WebKitWebResourceError::fromNSError(error, failingUrl(error)));
    };
    callbacks.didFailNavigation = reportError;
    callbacks.didFailProvisionalNavigation = reportError;
    // This event brings no error, so one is built here: code 2 gives error type value 1, with no
    // description and no URL.
    callbacks.webViewWebContentProcessDidTerminate = [weak](std::shared_ptr<WKWebView>) {
        if (auto d = weak.lock(); d && d->m_onWebResourceError)
            d->m_onWebResourceError(
                WebKitWebResourceError::fromNSError(NSError{2, "WKErrorDomain", {}}, std::nullopt));
    };
    callbacks.didReceiveAuthenticationChallenge =
        [weak](std::shared_ptr<WKWebView>, std::shared_ptr<NSUrlAuthenticationChallenge> challenge,
               WKNavigationDelegate::AuthenticationCompletion done) {
            const auto& space = challenge->protectionSpace();
            auto d = weak.lock();
            // A missing handler, space or host, or another authentication method, falls through to
            // default handling.
            if (d && d->m_onHttpAuthRequest && space && space->host() &&
                space->authenticationMethod() == "NSURLAuthenticationMethodHTTPBasic") {
                d->m_onHttpAuthRequest(HttpAuthRequest{space->host(), space->realm()});
                // The page host has no way to supply credentials: cancel rather than leave
                // the host's challenge waiting.
                done(NSUrlSessionAuthChallengeDisposition::cancelAuthenticationChallenge, nullptr);
                // The challenge has been answered; going on would call done a second time.
                return;
            }
            done(NSUrlSessionAuthChallengeDisposition::performDefaultHandling, nullptr);
        };
    self->m_navigationDelegate = proxy.createNavigationDelegate(std::move(callbacks));
    return self;
}

}  // namespace webview_webkit
