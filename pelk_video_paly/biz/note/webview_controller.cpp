/*
 * Forwards one set of web view calls and event subscriptions to one of two engines, chosen in
 * initialize(). The in-house engine exists from construction; if its start throws a
 * PlatformException it is destroyed and a WebView2 controller takes its place, so the two are not
 * held together. The forwarding methods ask engine() for the current one and do nothing when there
 * is none, as after dispose(). A subscription stays with the engine it was made on, so subscribe
 * after initialize() has finished: an earlier one does not move over on a fallback.
 */
#include "pelk_video_paly/biz/note/webview_controller.h"

#include <QLoggingCategory>
#include <QPointer>

#include "toolkit/core/errors.h"
#include "webview_sarn/webview.h"
#include "webview_sarn/webview_controller.h"
#include "webview_windows_ex/webview.h"
#include "webview_windows_ex/webview_controller.h"

namespace pelk {
namespace {

Q_LOGGING_CATEGORY(lcWebviewFacade, "pelk.note.webview")

// Both engines release their views; the facade may be gone by then.
toolkit::Task<void> disposeEngines(std::unique_ptr<webview_sarn::WebviewController> inHouse,
                                   std::unique_ptr<webview_windows_ex::WebviewController> webView2) {
    if (inHouse) co_await inHouse->dispose();
    if (webView2) co_await webView2->dispose();
}

}  // namespace

WebviewController::WebviewController(QObject* parent)
    : QObject(parent), m_inHouse(std::make_unique<webview_sarn::WebviewController>()) {}

// Defined here because the header only forward-declares the engines, and unique_ptr needs the
// complete types to delete them.
WebviewController::~WebviewController() = default;

// The WebView2 controller converts to the in-house controller's type, which lets the callers below
// use one interface for both.
webview_sarn::WebviewController* WebviewController::engine() const {
    if (m_inHouse) return m_inHouse.get();
    return m_webView2.get();
}

void WebviewController::statistic(const std::string& name, const std::string& message) const {
    if (m_onWebStatistic) m_onWebStatistic(name, message);
}

void WebviewController::initialized() {
    m_value.isInitialized = true;
    Q_EMIT valueChanged();
}

toolkit::Task<void> WebviewController::initialize() {
    // The facade may be destroyed during either await, so `self` is tested after each one before a
    // member is touched.
    QPointer<WebviewController> self(this);
    // A co_await is not allowed inside a catch block, so the handler just sets this flag and the
    // fallback runs below.
    bool inHouseFailed = false;
    try {
        co_await m_inHouse->initialize();
    } catch (const toolkit::PlatformException& error) {
        qCInfo(lcWebviewFacade, "in-house engine did not start: %s", error.what());
        inHouseFailed = true;
    }
    if (!self) co_return;
    if (!inHouseFailed) {
        initialized();
        statistic("webviewTrovWinCreate", "NOTE: webview_trov_win initialize");
        co_return;
    }
    // Sent before WebView2 starts, so the fallback is counted even if that start fails too.
    statistic("webviewTrovWinFallback", "NOTE: webview_trov_win fallback to webview2");
    m_inHouse.reset();
    m_webView2 = std::make_unique<webview_windows_ex::WebviewController>();
    // Not caught: a failure goes to the awaiting caller and isInitialized stays false.
    co_await m_webView2->initialize();
    if (!self) co_return;
    initialized();
}

void WebviewController::loadUrl(const std::string& url) {
    if (auto* e = engine()) e->loadUrl(url);
}

// The task finishes once the engine's call has returned; with no engine the text is dropped and
// the task still succeeds.
toolkit::Task<void> WebviewController::postWebMessage(std::string text) {
    if (auto* e = engine()) e->postWebMessage(text);
    co_return;
}

void WebviewController::reload() {
    if (auto* e = engine()) e->reload();
}

void WebviewController::stop() {
    if (auto* e = engine()) e->stop();
}

void WebviewController::setIsZoomControlEnabled(bool enabled) {
    // Takes effect once the fallback has happened. A call before that is ignored and not
    // remembered, so this and the other WebView2 settings belong after initialize().
    if (!m_inHouse && m_webView2) m_webView2->setIsZoomControlEnabled(enabled);
}

void WebviewController::setPopupWindowPolicyDeny() {
    if (!m_inHouse && m_webView2)
        m_webView2->setPopupWindowPolicy(webview_windows_ex::WebviewPopupWindowPolicy::deny);
}

void WebviewController::setBackgroundColor(std::int64_t color) {
    if (!m_inHouse && m_webView2) m_webView2->setBackgroundColor(color);
}

void WebviewController::manuallySetFocus() {
    if (!m_inHouse && m_webView2) m_webView2->manuallySetFocus();
}

toolkit::Task<void> WebviewController::dispose() {
    // Moving the pointers out empties the facade at once: engine() is null from here on, while the
    // coroutine owns the engines until both disposals end.
    return disposeEngines(std::move(m_inHouse), std::move(m_webView2));
}

toolkit::Subscription WebviewController::onLoadError(std::function<void(WebErrorStatus)> handler) {
    auto* e = engine();
    // With no engine the caller gets an empty subscription and the handler is discarded.
    if (!e) return {};
    return e->onLoadError().listen(std::move(handler));
}

toolkit::Subscription WebviewController::loadingState(std::function<void(LoadingState)> handler) {
    auto* e = engine();
    if (!e) return {};
    return e->loadingState().listen(std::move(handler));
}

toolkit::Subscription WebviewController::crashed(std::function<void()> handler) {
    auto* e = engine();
    if (!e) return {};
    return e->crashed().listen([handler = std::move(handler)](const std::monostate&) { handler(); });
}

toolkit::Subscription WebviewController::url(std::function<void(const std::string&)> handler) {
    auto* e = engine();
    if (!e) return {};
    return e->url().listen(std::move(handler));
}

toolkit::Subscription WebviewController::onWebMessage(std::function<void(const toolkit::Json&)> onMessage,
                                                      std::function<void(std::exception_ptr)> onError) {
    auto* e = engine();
    if (!e) return {};
    return e->webMessage().listen(std::move(onMessage), std::move(onError));
}

QWidget* WebviewController::createView(QWidget* parent) const {
    // The widget receives a plain pointer to the engine, which the facade goes on owning.
    if (!m_value.isInitialized) return nullptr;
    if (m_inHouse) return new webview_sarn::Webview(m_inHouse.get(), parent);
    return new webview_windows_ex::Webview(m_webView2.get(), parent);
}

toolkit::Task<std::optional<std::string>> WebviewController::getWebViewVersion() {
    // Asks WebView2 whichever engine is running, so it also works before initialize().
    return webview_windows_ex::WebviewController::getWebViewVersion();
}

}  // namespace pelk
