/*
 * Hosts the note page in a platform web view and switches between a loading view, the page and a
 * retry view. A detached coroutine creates the controller, installs the callbacks and the script
 * channel, and only then loads the page and makes its widget. Page callbacks change one page
 * state, and rebuild turns that state into the child on show. Messages from the page go to the
 * shared web bridge, which answers through a script view owned by this widget. The widget may be
 * destroyed while the coroutine is suspended, so it is reached through a guarded pointer that is
 * tested after each wait.
 */
#include "pelk_video_paly/biz/note/widgets/note_webview_mac.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "pelk_video_paly/biz/note/note_page_host.h"
#include "pelk_video_paly/biz/note/note_stat.h"
#include "pelk_video_paly/biz/note/web_bridge_windows.h"
#include "pelk_video_paly/biz/note/widgets/note_status_views.h"
#include "toolkit/time/clock.h"
#include "webview_platform/webview_platform.h"

namespace pelk {

using webview_platform::PlatformWebViewController;
using webview_platform::WebResourceError;
using webview_platform::WebResourceErrorType;
using webview_platform::WebViewPlatform;

namespace {

Q_LOGGING_CATEGORY(lcNoteMac, "pelk.note.mac")

const char* kindName(WebResourceErrorType kind) {
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // added later. The return below answers for a value outside the list.
    switch (kind) {
        case WebResourceErrorType::unknown:
            return "unknown";
        case WebResourceErrorType::webContentProcessTerminated:
            return "webContentProcessTerminated";
        case WebResourceErrorType::webViewInvalidated:
            return "webViewInvalidated";
        case WebResourceErrorType::javaScriptExceptionOccurred:
            return "javaScriptExceptionOccurred";
        case WebResourceErrorType::javaScriptResultTypeIsUnsupported:
            return "javaScriptResultTypeIsUnsupported";
    }
    return "unknown";
}

// Takes a copy so that it can lower the case in place. The unsigned char matters because tolower
// is undefined for negative values, which bytes outside ASCII can be.
bool mentionsSafari(std::string agent) {
    std::transform(agent.begin(), agent.end(), agent.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return agent.find("safari") != std::string::npos;
}

}  // namespace

// The bridge's handle on the page: it holds this weakly, so once the view drops it no
// answer reaches the page any more.
class NoteScriptController : public NoteScriptView {
public:
    explicit NoteScriptController(std::shared_ptr<PlatformWebViewController> controller)
        : m_controller(std::move(controller)) {}

    toolkit::Task<void> runJavaScript(std::string script) override {
        return m_controller->runJavaScript(std::move(script));
    }
    toolkit::Task<void> sendMouseDownEvent() override { return m_controller->sendMacMouseDownEvent(); }

private:
    std::shared_ptr<PlatformWebViewController> m_controller;
};

// The page address is read from m_inputs because the parameter has been moved from, so m_inputs
// must be declared before m_pageUrl. The first rebuild puts up the view for the starting state
// before setUp begins its work.
NoteWebviewMac::NoteWebviewMac(NoteWebviewInputs inputs, QWidget* parent)
    : QWidget(parent),
      m_inputs(std::move(inputs)),
      m_start(toolkit::Clock::nowMs()),
      m_pageUrl(m_inputs.url) {
    setObjectName(QStringLiteral("NoteWebviewMac"));
    rebuild();
    toolkit::detach(setUp(QPointer<NoteWebviewMac>(this)));
}

NoteWebviewMac::~NoteWebviewMac() {
    // The controller exists only if setUp got as far as creating it. The call is detached because
    // a destructor cannot wait for it.
    if (m_controller) toolkit::detach(m_controller->setInspectable(false));
    webBridgeWin().detachScriptView(m_script.get());
}

// Works through self, not this, because the detached task can outlast the widget. The local
// controller shares ownership, so a call in progress keeps its target even if the widget goes. Any
// step added after a co_await must test self before using it.
toolkit::Task<void> NoteWebviewMac::setUp(QPointer<NoteWebviewMac> self) {
    try {
        WebViewPlatform* platform = WebViewPlatform::instance();
        // Thrown so that a host without a platform ends in the catch below, with the error state,
        // like any other failed step.
        if (!platform) throw std::runtime_error("no web view on this host");
        webview_platform::PlatformWebViewControllerCreationParams params;
        params.allowsInlineMediaPlayback = true;
        auto controller = platform->createPlatformWebViewController(params);
        self->m_controller = controller;
        co_await controller->setJavaScriptMode(webview_platform::JavaScriptMode::unrestricted);
        if (!self) co_return;

        auto delegate = platform->createPlatformNavigationDelegate();
        self->m_delegate = delegate;
        delegate->setOnProgress([](int progress) { qCDebug(lcNoteMac, "page at %d%%", progress); });
        delegate->setOnPageStarted([self](const std::string&) {
            if (self && self->m_inputs.onWebStarted) self->m_inputs.onWebStarted();
        });
        delegate->setOnPageFinished([self](const std::string&) {
            if (!self) return;
            qCDebug(lcNoteMac, "page finished %lld ms after the view was made",
                    static_cast<long long>(toolkit::Clock::nowMs() - self->m_start));
            // The state changes first, so the switch to the page has been made by the time the
            // owner's callback runs.
            self->setPageState(PageState::success);
            if (self->m_inputs.onPageFinished) self->m_inputs.onPageFinished();
        });
        delegate->setOnWebResourceError([self](const WebResourceError& error) {
            if (self) self->resourceError(error);
        });
        delegate->setOnNavigationRequest(
            [](webview_platform::NavigationRequest) -> toolkit::Task<webview_platform::NavigationDecision> {
                co_return webview_platform::NavigationDecision::navigate;
            });
        delegate->setOnUrlChange([self](const std::optional<std::string>& url) {
            // A change without an address leaves the last known one in place. Otherwise the member
            // and the bridge are updated together, so both name the same page.
            if (!self || !url) return;
            self->m_pageUrl = QUrl(QString::fromStdString(*url));
            webBridgeWin().setPageUrl(self->m_pageUrl);
        });
        delegate->setOnHttpAuthRequest([](const webview_platform::HttpAuthRequest& request) {
            qCInfo(lcNoteMac, "a page asked for credentials (%s); none given",
                   request.host.value_or("").c_str());
        });
        // Installed before the load request, so that the first page's start, finish and errors are
        // reported.
        co_await controller->setPlatformNavigationDelegate(delegate);
        if (!self) co_return;

        // Camera and microphone only for a frame of the note page's own origin.
        controller->setOnPlatformPermissionRequest(
            [](const webview_platform::PlatformWebViewPermissionRequest& request) {
                if (isNotePageOrigin(QUrl(QString::fromStdString(request.origin()))))
                    request.grant();
                else
                    request.deny();
            });

        // Every argument of a co_await is a named local: GCC 12 destroys some temporaries twice.
        webview_platform::JavaScriptChannelParams channel{
            "macWebView", [](std::string text) { webBridgeWin().receive(toolkit::Json(std::move(text))); }};
        // The channel must be in place before the load, or the page's first scripts would not find
        // it. The script view is attached next, also ahead of the load, so the bridge can already
        // answer when messages start to arrive.
        co_await controller->addJavaScriptChannel(std::move(channel));
        if (!self) co_return;
        self->m_script = std::make_shared<NoteScriptController>(controller);
        webBridgeWin().attachScriptView(self->m_script, self->m_inputs.onBusinessPageFinished);

        // The empty handler drops the page's console output. It is a named local for the reason
        // given above the channel.
        std::function<void(webview_platform::JavaScriptLogLevel, std::string)> ignoreConsole =
            [](webview_platform::JavaScriptLogLevel, std::string) {};
        co_await controller->setOnConsoleMessage(std::move(ignoreConsole));
        if (!self) co_return;

        webBridgeWin().setPageUrl(self->m_pageUrl);
        webview_platform::LoadRequestParams request;
        // Fully encoded gives a plain ASCII address: a space in the path, for example, is sent as
        // %20.
        request.uri = self->m_pageUrl.toString(QUrl::FullyEncoded).toStdString();
        co_await controller->loadRequest(std::move(request));
        if (!self) co_return;

        // Detached, so the page's widget does not wait for the user agent to be read and set. It
        // is given the controller, not the widget, and so needs no guard.
        toolkit::detach(fixUserAgent(controller));
        co_await controller->setBackgroundTransparent();
        if (!self) co_return;
        // The smart pointer gives up ownership and the Qt parent takes over, so the widget is
        // destroyed with this view.
        self->m_platformView = platform->createPlatformWebViewWidget(controller).release();
        self->m_platformView->setParent(self);
        // Called directly because the state may not change again. If the page finished before its
        // widget existed, the state is already success with nothing on show, and this call brings
        // the page up. If it is still loading, the new widget is kept hidden behind the loading
        // view.
        self->rebuild();
    } catch (const std::exception& error) {
        qCWarning(lcNoteMac, "the note view did not start: %s", error.what());
        // The failure is logged even if the widget has gone; only a living one can show the error.
        if (self) self->setPageState(PageState::error);
    }
}

// Pages that look for Safari in the user agent get it; an agent that names it stays.
toolkit::Task<void> NoteWebviewMac::fixUserAgent(std::shared_ptr<PlatformWebViewController> controller) {
    const std::string agent = co_await controller->getUserAgent();
    if (mentionsSafari(agent)) co_return;
    // An agent "X" becomes "X Safari/". The test above ignores case, so one that already has
    // "safari" in any spelling is not extended.
    const std::string withSafari = agent + " Safari/";
    std::string withSafariAgent = withSafari;
    co_await controller->setUserAgent(std::move(withSafariAgent));
}

// The error view goes up before the owner is told, and the statistic is sent last. The event has
// two keys that differ only in case: error_type holds the numeric code as text and error_Type the
// kind, such as "WebResourceErrorType.webViewInvalidated", or "unknow" when the error has none.
void NoteWebviewMac::resourceError(const WebResourceError& error) {
    m_lastError = error;
    setPageState(PageState::error);
    // Every load error counts as a network failure here.
    if (m_inputs.onPageError) m_inputs.onPageError(true);
    const std::string kind = error.errorType
                                 ? std::string("WebResourceErrorType.") + kindName(*error.errorType)
                                 : std::string("unknow");
    noteStatExposure("error", toolkit::Json{{"error_type", std::to_string(error.errorCode)},
                                            {"error_Type", kind},
                                            {"error_desc", error.description},
                                            {"error_url", error.url.value_or("-")}});
}

// Moves straight to the success state, so the web view is visible while it reloads and the loading
// view does not return. If the reload fails, resourceError brings the retry view back.
void NoteWebviewMac::retry() {
    noteStatClick("error", toolkit::Json{{"error_type", 1}});
    if (m_controller) toolkit::detach(m_controller->reload());
    m_lastError.reset();
    setPageState(PageState::success);
}

void NoteWebviewMac::setPageState(PageState state) {
    // An unchanged state is skipped only while something is on show. After a success that came
    // before the page's widget, m_shown is null, and a repeated success still goes through
    // rebuild.
    if (state == m_pageState && m_shown) return;
    m_pageState = state;
    rebuild();
}

// Reuses the current view if it is already of the wanted kind, so a second error keeps the same
// retry view. The cast gives null for an empty m_shown, which leads to a new view.
void NoteWebviewMac::rebuild() {
    QWidget* next = nullptr;
    switch (m_pageState) {
        case PageState::init:
            next =
                qobject_cast<NoteLoadingView*>(m_shown.data()) ? m_shown.data() : new NoteLoadingView(this);
            break;
        case PageState::success:
            next = m_platformView;
            break;
        case PageState::error:
            next = qobject_cast<NoteRetryView*>(m_shown.data())
                       ? m_shown.data()
                       : new NoteRetryView(
                             QStringLiteral("加载出错，请重试"),
                             QString::fromLatin1(NoteRetryView::kExceptionImage), QStringLiteral("刷新重试"),
                             [this] { retry(); }, this);
            break;
    }
    // The page's widget is exempt: it is only hidden, so going from success to error and back
    // shows the same page again. Loading and retry views are made anew when next needed.
    if (next != m_shown && m_shown && m_shown != m_platformView) {
        // Taken down later: its own button may be what is running now.
        m_shown->hide();
        m_shown->deleteLater();
    }
    if (m_platformView) m_platformView->setVisible(m_pageState == PageState::success);
    m_shown = next;
    // Empty when the page succeeded before its widget was made; setUp calls rebuild again once it
    // is there.
    if (m_shown) {
        m_shown->setGeometry(rect());
        m_shown->show();
    }
}

void NoteWebviewMac::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_shown) m_shown->setGeometry(rect());
    // The page's widget is resized even while hidden, so it already fits when it is next shown.
    if (m_platformView) m_platformView->setGeometry(rect());
}

}  // namespace pelk
