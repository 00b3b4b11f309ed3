/*
 * Adapts the callback-based Qt web view to the page host's platform interface. Engine events enter
 * through the lambdas wired in create(), which look up the delegate, channel or handler when the
 * event arrives, so these can be set or replaced after the view exists. Calls the other way go
 * straight to the view and return a ready task, while a rejected argument comes back as a failed
 * task. The widget class only borrows the view's widget from the controller it shares.
 */
#include "webview_qt/qt_web_view_platform.h"

#include <QRegularExpression>
#include <QVBoxLayout>
#include <set>
#include <stdexcept>

#include "webview_qt/qt_web_engine_client.h"
#include "webview_qt/qt_web_view.h"

namespace webview_qt {

using toolkit::Task;
using webview_platform::JavaScriptLogLevel;
using webview_platform::PlatformWebViewPermissionRequest;
using webview_platform::WebResourceError;
using webview_platform::WebResourceErrorType;

namespace {

// The co_return is never reached, but it makes this a coroutine, so the error is raised inside the
// task and not in the caller's argument checks.
Task<void> failed(std::exception_ptr error) {
    std::rethrow_exception(error);
    co_return;
}

std::string originText(const QUrl& origin) {
    return origin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::StripTrailingSlash)
        .toStdString();
}

// The page reaches a channel as `window.<name>`: only a plain script name will do.
bool isChannelName(const std::string& name) {
    // Compiled once. "note_1" and "$app" match; "1note", "a-b" and an empty name do not.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    return identifier.match(QString::fromStdString(name)).hasMatch();
}

// The engine decides a navigation at once: a decision that is not ready then lets it
// through (the note view allows every navigation anyway).
bool allowsAtOnce(
    const std::function<Task<webview_platform::NavigationDecision>(webview_platform::NavigationRequest)>&
        callback,
    const QUrl& url, bool isMainFrame) {
    auto decision = callback({url.toString().toStdString(), isMainFrame});
    if (!decision.isReady()) {
        // The late answer no longer affects this navigation; detaching lets the callback's own
        // work go on.
        toolkit::detach(std::move(decision));
        return true;
    }
    bool allow = true;
    // Task and pointer are parameters, not captures: the coroutine's frame keeps parameters, while
    // captures would die with the temporary lambda. Writing to the local relies on a ready task
    // being awaited without suspending, so that `allow` is set before it is returned.
    toolkit::detach([](Task<webview_platform::NavigationDecision> task, bool* out) -> Task<void> {
        *out = co_await std::move(task) == webview_platform::NavigationDecision::navigate;
    }(std::move(decision), &allow));
    return allow;
}

}  // namespace

// The callbacks need a weak pointer, which exists only once a shared_ptr owns the controller,
// hence a static function. A strong capture would close a cycle from controller to view to
// callbacks and back, and neither would ever be freed.
std::shared_ptr<QtWebViewController> QtWebViewController::create(QtWebViewFactory& factory) {
    std::shared_ptr<QtWebViewController> controller(new QtWebViewController());
    const std::weak_ptr<QtWebViewController> weak = controller;
    QtWebViewCallbacks callbacks;
    callbacks.onScriptMessage = [weak](const QString& channel, const QString& text) {
        auto self = weak.lock();
        if (!self) return;
        // A text for an unknown channel, or for one with an empty handler, is dropped.
        const auto it = self->m_channels.find(channel.toStdString());
        if (it != self->m_channels.end() && it->second) it->second(text.toStdString());
    };
    callbacks.onLoadStarted = [weak](const QUrl& url) {
        auto self = weak.lock();
        if (!self) return;
        if (self->m_delegate && self->m_delegate->onPageStarted())
            self->m_delegate->onPageStarted()(url.toString().toStdString());
    };
    callbacks.onLoadProgress = [weak](int percent) {
        auto self = weak.lock();
        if (self && self->m_delegate && self->m_delegate->onProgress())
            self->m_delegate->onProgress()(percent);
    };
    callbacks.onLoadFailed = [weak](const QUrl& url, int code, const QString& description) {
        auto self = weak.lock();
        if (!self) return;
        self->reportError(WebResourceError{.errorCode = code,
                                           .description = description.toStdString(),
                                           .url = url.toString().toStdString()});
    };
    callbacks.onLoadFinished = [weak](const QUrl& url, bool ok) {
        auto self = weak.lock();
        if (!self) return;
        // A failure came as onLoadFailed already.
        if (!ok) return;
        if (self->m_delegate && self->m_delegate->onPageFinished())
            self->m_delegate->onPageFinished()(url.toString().toStdString());
    };
    callbacks.onUrlChanged = [weak](const QUrl& url) {
        auto self = weak.lock();
        if (!self || !self->m_delegate || !self->m_delegate->onUrlChange()) return;
        // An empty address is reported as none, not as an empty string.
        self->m_delegate->onUrlChange()(
            url.isEmpty() ? std::nullopt : std::optional<std::string>(url.toString().toStdString()));
    };
    callbacks.onRenderProcessGone = [weak] {
        // The event carries no address or text, so those fields keep their defaults.
        if (auto self = weak.lock())
            self->reportError(WebResourceError{
                .errorCode = 2, .errorType = WebResourceErrorType::webContentProcessTerminated});
    };
    callbacks.onHttpAuthentication = [weak](const QString& host, const QString& realm) {
        auto self = weak.lock();
        // The delegate is only told; nothing it does here supplies a password.
        if (self && self->m_delegate && self->m_delegate->onHttpAuthRequest())
            self->m_delegate->onHttpAuthRequest()({host.toStdString(), realm.toStdString()});
    };
    callbacks.onConsoleMessage = [weak](QtConsoleLevel level, const QString& message) {
        auto self = weak.lock();
        if (!self || !self->m_onConsoleMessage) return;
        const JavaScriptLogLevel ours = level == QtConsoleLevel::error     ? JavaScriptLogLevel::error
                                        : level == QtConsoleLevel::warning ? JavaScriptLogLevel::warning
                                                                           : JavaScriptLogLevel::log;
        self->m_onConsoleMessage(ours, message.toStdString());
    };
    callbacks.onNavigationRequest = [weak](const QUrl& url, bool isMainFrame) {
        auto self = weak.lock();
        // Without a controller, a delegate or a navigation callback, the page may go anywhere.
        if (!self || !self->m_delegate || !self->m_delegate->onNavigationRequest()) return true;
        return allowsAtOnce(self->m_delegate->onNavigationRequest(), url, isMainFrame);
    };
    callbacks.onMediaPermission = [weak](const QUrl& origin, const QStringList& types,
                                         std::function<void(bool)> answer) {
        auto self = weak.lock();
        if (!self || !self->m_onPermissionRequest) {
            // Nobody is there to ask, so the page gets its refusal at once.
            answer(false);
            return;
        }
        std::set<std::string> asked;
        for (const auto& type : types) asked.insert(type.toStdString());
        // A request dropped unanswered is denied: the engine would keep the page waiting.
        auto pending = std::shared_ptr<std::function<void(bool)>>(
            new std::function<void(bool)>(std::move(answer)), [](std::function<void(bool)>* f) {
                if (*f) (*f)(false);
                delete f;
            });
        self->m_onPermissionRequest(
            PlatformWebViewPermissionRequest(std::move(asked), originText(origin), [pending](bool granted) {
                // Taken out and cleared before the call, so a second answer, even one made during
                // the call, finds nothing to run. The explicit null is needed because a moved-from
                // std::function has an unspecified state. After a grant, neither a later deny nor
                // the deleter reaches the engine.
                auto once = std::move(*pending);
                *pending = nullptr;
                if (once) once(granted);
            }));
    };
    // m_view is still null while createView runs, so the callbacks above must not use it. The
    // widget has no parent until a QtWebViewWidget takes it in.
    controller->m_view = factory.createView(nullptr, std::move(callbacks));
    return controller;
}

QtWebViewController::~QtWebViewController() = default;

// Can be null: QtEngineView tracks its widget with a QPointer, which clears if Qt destroys the
// widget first.
QWidget* QtWebViewController::viewWidget() const {
    return m_view->widget();
}

// Shared by failed loads and a lost render process; without a delegate callback the error is
// dropped.
void QtWebViewController::reportError(WebResourceError error) const {
    if (m_delegate && m_delegate->onWebResourceError()) m_delegate->onWebResourceError()(std::move(error));
}

Task<void> QtWebViewController::setJavaScriptMode(webview_platform::JavaScriptMode mode) {
    // Any mode other than unrestricted turns scripts off.
    m_view->setJavaScriptEnabled(mode == webview_platform::JavaScriptMode::unrestricted);
    return toolkit::ready();
}

Task<void> QtWebViewController::setPlatformNavigationDelegate(
    std::shared_ptr<webview_platform::PlatformNavigationDelegate> delegate) {
    // A null delegate fails the cast as well, so a delegate can be replaced but not removed, and
    // the one in place stays after a failure.
    auto ours = std::dynamic_pointer_cast<QtNavigationDelegate>(std::move(delegate));
    if (!ours) {
        return failed(std::make_exception_ptr(
            std::invalid_argument("the navigation delegate was not made by the Qt platform")));
    }
    m_delegate = std::move(ours);
    return toolkit::ready();
}

Task<void> QtWebViewController::addJavaScriptChannel(webview_platform::JavaScriptChannelParams params) {
    // Both checks come before any change, so a refused name leaves the view and the map in
    // agreement.
    if (m_channels.count(params.name) != 0) {
        return failed(std::make_exception_ptr(
            std::invalid_argument("A JavaScriptChannel with name `" + params.name + "` already exists.")));
    }
    if (!isChannelName(params.name)) {
        return failed(std::make_exception_ptr(
            std::invalid_argument("A JavaScriptChannel name must be a script name: `" + params.name + "`")));
    }
    // The view goes first because the next line moves the name away.
    m_view->addScriptChannel(QString::fromStdString(params.name));
    m_channels.emplace(std::move(params.name), std::move(params.onMessageReceived));
    return toolkit::ready();
}

Task<void> QtWebViewController::setOnConsoleMessage(
    std::function<void(JavaScriptLogLevel, std::string)> callback) {
    // An empty callback turns console reporting off.
    m_onConsoleMessage = std::move(callback);
    return toolkit::ready();
}

Task<void> QtWebViewController::loadRequest(webview_platform::LoadRequestParams params) {
    const QUrl url(QString::fromStdString(params.uri));
    if (url.scheme().isEmpty()) {
        return failed(std::make_exception_ptr(
            std::invalid_argument("LoadRequestParams#uri is required to have a scheme.")));
    }
    QtRequestHeaders headers;
    for (const auto& [name, value] : params.headers)
        headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
    m_view->load(url, headers);
    // Ready means handed to the engine, not loaded: the outcome arrives through the delegate's
    // callbacks.
    return toolkit::ready();
}

Task<void> QtWebViewController::runJavaScript(std::string script) {
    // The script's result is not returned, and the task does not wait for the script to finish.
    m_view->runJavaScript(QString::fromStdString(script));
    return toolkit::ready();
}

Task<std::string> QtWebViewController::getUserAgent() {
    return toolkit::ready(m_view->userAgent().toStdString());
}

Task<void> QtWebViewController::setUserAgent(std::string userAgent) {
    m_view->setUserAgent(QString::fromStdString(userAgent));
    return toolkit::ready();
}

Task<void> QtWebViewController::reload() {
    m_view->reload();
    return toolkit::ready();
}

Task<void> QtWebViewController::setBackgroundTransparent() {
    m_view->setBackgroundTransparent();
    return toolkit::ready();
}

// Qt WebEngine's inspector is reached only through a debugging port the whole process
// opens at start, which the player never does: there is nothing per view to switch.
Task<void> QtWebViewController::setInspectable(bool) {
    return toolkit::ready();
}

Task<void> QtWebViewController::sendMacMouseDownEvent() {
    // Despite the method's name, this sends a Qt press and release, which moves the keyboard focus
    // into the page.
    m_view->sendMouseDown();
    return toolkit::ready();
}

QtWebViewWidget::QtWebViewWidget(std::shared_ptr<QtWebViewController> controller, QWidget* parent)
    : QWidget(parent), m_controller(std::move(controller)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding it to the layout makes this widget its Qt parent.
    layout->addWidget(m_controller->viewWidget());
    // A view handed back by an earlier QtWebViewWidget was hidden explicitly and would stay so
    // under its new parent.
    m_controller->viewWidget()->show();
}

// Hands the view back before QWidget's destructor deletes the children, since the controller may
// outlive this widget and be shown again. The parent check leaves alone a view that another widget
// has taken over meanwhile.
QtWebViewWidget::~QtWebViewWidget() {
    if (QWidget* view = m_controller->viewWidget(); view && view->parentWidget() == this) {
        // Hidden first, as a widget without a parent is a window of its own.
        view->hide();
        view->setParent(nullptr);
    }
}

void QtWebViewPlatform::registerWith() {
    WebViewPlatform::setInstance(std::make_unique<QtWebViewPlatform>());
}

// A desktop page always plays inline, and the engine asks for a user gesture before
// audio and video play by default, as the note view's parameters ask.
std::shared_ptr<webview_platform::PlatformWebViewController>
QtWebViewPlatform::createPlatformWebViewController(
    webview_platform::PlatformWebViewControllerCreationParams) {
    // The first call loads the module. The result is kept for the process, so a failed load is not
    // tried again and each later call throws too.
    auto* factory = QtWebEngineClient::factory();
    if (!factory) throw std::runtime_error("the web view client is not installed");
    return QtWebViewController::create(*factory);
}

std::shared_ptr<webview_platform::PlatformNavigationDelegate>
QtWebViewPlatform::createPlatformNavigationDelegate() {
    return std::make_shared<QtNavigationDelegate>();
}

std::unique_ptr<QWidget> QtWebViewPlatform::createPlatformWebViewWidget(
    std::shared_ptr<webview_platform::PlatformWebViewController> controller) {
    auto ours = std::dynamic_pointer_cast<QtWebViewController>(std::move(controller));
    // A null controller ends here too. Unlike the controller's methods, this throws directly, as
    // it returns no task.
    if (!ours) throw std::invalid_argument("the controller was not made by the Qt platform");
    return std::make_unique<QtWebViewWidget>(std::move(ours));
}

std::unique_ptr<webview_platform::PlatformWebViewCookieManager>
QtWebViewPlatform::createPlatformCookieManager() {
    // The base class is used as it stands; each view's cookies live in that view's own profile.
    return std::make_unique<webview_platform::PlatformWebViewCookieManager>();
}

}  // namespace webview_qt
