/*
 * Drives the Windows note page from engine start to retry. The constructor draws the loading view
 * and detaches setUp(), which waits for the engine, attaches the bridge, loads the address and
 * then subscribes to the controller's streams. Stream events, the bridge's render callback and the
 * retry button change just m_isLoading and m_loadError, and rebuild() turns those two and the
 * engine's state into child widgets. Callbacks that touch the view hold a QPointer to it, since it
 * can be destroyed while the engine still reports.
 */
#include "pelk_video_paly/biz/note/widgets/note_webview_windows.h"

#include <QLoggingCategory>

#include "pelk_video_paly/biz/note/note_stat.h"
#include "pelk_video_paly/biz/note/web_bridge_windows.h"
#include "pelk_video_paly/biz/note/widgets/note_status_views.h"
#include "toolkit/core/errors.h"

namespace pelk {
namespace {

Q_LOGGING_CATEGORY(lcNoteWindows, "pelk.note.windows")

}  // namespace

NoteWebviewWindows::NoteWebviewWindows(NoteWebviewInputs inputs, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_controller(std::make_shared<WebviewController>()) {
    setObjectName(QStringLiteral("NoteWebviewWindows"));
    // Runs before the engine is up, so the loading view already covers the wait for initialize().
    rebuild();
    toolkit::detach(setUp(QPointer<NoteWebviewWindows>(this), m_controller));
}

NoteWebviewWindows::~NoteWebviewWindows() {
    // Cancelled ahead of the early return below, so no subscription outlives the view on either
    // path.
    for (auto& subscription : m_subscriptions) subscription.cancel();
    // An engine that never started has nothing to stop or release.
    if (!m_controller->value().isInitialized) return;
    m_controller->stop();
    toolkit::detach(m_controller->dispose());
}

NoteLoadingView* NoteWebviewWindows::loadingView() const {
    // The loading view is hidden, not deleted, so its pointer alone doesn't tell whether it shows.
    // isVisibleTo() gives the right answer even while the window itself is hidden.
    return m_loading && m_loading->isVisibleTo(this) ? m_loading.data() : nullptr;
}

NoteRetryView* NoteWebviewWindows::errorView() const {
    // The pointer is enough here: rebuild() clears m_error as soon as it takes the retry view
    // down.
    return m_error.data();
}

// The facade is held by the set-up as well: it lives until its start has answered, even
// when the view went before.
toolkit::Task<void> NoteWebviewWindows::setUp(QPointer<NoteWebviewWindows> self,
                                              std::shared_ptr<WebviewController> controller) {
    controller->setOnWebStatistic(self->m_inputs.onWebStatistic);
    try {
        co_await controller->initialize();
    } catch (const toolkit::PlatformException& error) {
        qCWarning(lcNoteWindows, "no web engine started: %s", error.what());
        // Without an engine there is no texture, so rebuild() was last run with the loading view
        // on and it stays.
        co_return;
    }
    // The view may have been closed during the wait, so self is tested again before its members
    // are used.
    if (!self) co_return;
    // The bridge is attached and knows the page address before loadUrl(), so it is in place when
    // the page starts to run.
    webBridgeWin().attach(
        controller,
        [self] {
            if (self) self->renderStarted();
        },
        self->m_inputs.onBusinessPageFinished);
    controller->setBackgroundColor(0);
    controller->setPopupWindowPolicyDeny();
    controller->setIsZoomControlEnabled(false);
    webBridgeWin().setPageUrl(self->m_inputs.url);
    controller->loadUrl(self->m_inputs.url.toString(QUrl::FullyEncoded).toStdString());
    self->subscribe();
    // The engine is initialized now, which lets rebuild() create the texture view it had to leave
    // out in the constructor.
    self->rebuild();
}

void NoteWebviewWindows::subscribe() {
    QPointer<NoteWebviewWindows> self(this);
    m_subscriptions.push_back(m_controller->url(
        [](const std::string& url) { webBridgeWin().setPageUrl(QUrl(QString::fromStdString(url))); }));
    m_subscriptions.push_back(m_controller->crashed([self] {
        if (self && self->m_inputs.onWebCrash) self->m_inputs.onWebCrash();
    }));
    m_subscriptions.push_back(m_controller->loadingState([self](LoadingState state) {
        if (!self) return;
        // Any state but loading ends the loading view, not just a completed navigation.
        self->m_isLoading = state == LoadingState::loading;
        if (state == LoadingState::navigationCompleted) {
            self->m_controller->manuallySetFocus();
            if (self->m_inputs.onPageFinished) self->m_inputs.onPageFinished();
        }
        // onPageFinished is the owner's code and may have destroyed this view, hence the second
        // test.
        if (self) self->rebuild();
    }));
    m_subscriptions.push_back(m_controller->onLoadError([self](WebErrorStatus status) {
        if (self) self->showLoadError(status);
    }));
}

void NoteWebviewWindows::renderStarted() {
    // Only a page that renders after an error has something to clear; otherwise the loading state
    // is left to the loadingState stream.
    if (!m_loadError) return;
    m_loadError.reset();
    m_isLoading = false;
    rebuild();
}

// Each load error builds its view once, and that build is its one report.
void NoteWebviewWindows::showLoadError(WebErrorStatus status) {
    m_loadError = status;
    // A second error in a row replaces the first one's view. It is deleted at once, as this call
    // comes from the engine's error stream and not from the view's own button.
    delete m_error.data();
    // A lost connection alone counts as a network error; every other status gets the general text
    // and image.
    const bool network = status == WebErrorStatus::WebErrorStatusDisconnected;
    noteStatExposure("error", toolkit::Json{{"error_type", network ? "0" : "1"}});
    if (m_inputs.onPageError) m_inputs.onPageError(network);
    m_error = new NoteRetryView(
        network ? QStringLiteral("网络异常，请稍后重试") : QStringLiteral("加载出错，请重试"),
        QString::fromLatin1(network ? NoteRetryView::kNetworkImage : NoteRetryView::kExceptionImage),
        QStringLiteral("刷新重试"), [this, network] { retry(network); }, this);
    rebuild();
}

void NoteWebviewWindows::retry(bool network) {
    noteStatClick("error", toolkit::Json{{"error_type", network ? 0 : 1}});
    m_controller->reload();
    m_isLoading = true;
    // Cleared before rebuild(), which takes the retry view down only when no error is set;
    // m_isLoading brings the loading view back in its place.
    m_loadError.reset();
    rebuild();
}

void NoteWebviewWindows::rebuild() {
    // createView() can return null; m_texture then stays empty and the next rebuild() tries again.
    if (m_controller->value().isInitialized && !m_texture) {
        m_texture = m_controller->createView(this);
        if (m_texture) m_texture->setGeometry(rect());
    }
    if (m_texture) m_texture->show();
    if (!m_loading) m_loading = new NoteLoadingView(this);
    m_loading->setGeometry(rect());
    m_loading->setVisible(!m_texture || m_isLoading);
    // The raise order sets the stack: loading over the texture here, then the retry view over both
    // below.
    m_loading->raise();
    if (m_error && !m_loadError) {
        // Taken down later: its own button may be what is running now.
        m_error->hide();
        m_error->deleteLater();
        m_error = nullptr;
    }
    if (m_error) {
        m_error->setGeometry(rect());
        m_error->show();
        m_error->raise();
    }
}

void NoteWebviewWindows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* child :
         {m_texture.data(), static_cast<QWidget*>(m_loading.data()), static_cast<QWidget*>(m_error.data())})
        if (child) child->setGeometry(rect());
}

}  // namespace pelk
