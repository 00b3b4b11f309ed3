/*
 * Ties a Qt WebEngine view to the window's shared bridge. Script messages and URL changes flow
 * from the view's callbacks into webBridgeWin(), while the bridge reaches the page through the
 * script view attached in create(). Load and crash events go straight to the caller's handlers.
 */
#include "pelk_video_paly/biz/note/note_qt_page.h"

#include "pelk_video_paly/biz/note/web_bridge_windows.h"
#include "webview_qt/qt_web_engine_client.h"
#include "webview_qt/qt_web_view.h"

namespace pelk {
std::shared_ptr<NoteQtPage> NoteQtPage::create(QWidget* parent, Events events) {
    auto* factory = webview_qt::QtWebEngineClient::factory();
    // Callers must expect null: without a factory no view can be made.
    if (!factory) return nullptr;
    // The constructor is private, which std::make_shared could not reach.
    std::shared_ptr<NoteQtPage> page(new NoteQtPage());
    const std::weak_ptr<NoteQtPage> weak = page;
    webview_qt::QtWebViewCallbacks callbacks;
    // A strong capture would form a cycle, as the page owns the view that is given these
    // callbacks. Messages arriving after the page is gone are dropped.
    callbacks.onScriptMessage = [weak](const QString&, const QString& text) {
        if (weak.lock()) webBridgeWin().receive(text.toStdString());
    };
    callbacks.onUrlChanged = [](const QUrl& url) { webBridgeWin().setPageUrl(url); };
    callbacks.onLoadStarted = events.onLoadStarted;
    callbacks.onLoadFinished = events.onLoadFinished;
    callbacks.onRenderProcessGone = events.onRenderProcessGone;
    callbacks.onMediaPermission = [](const QUrl& origin, const QStringList&,
                                     std::function<void(bool)> answer) { answer(isNotePageOrigin(origin)); };
    // The callbacks are moved away here, so each must be set before this line.
    page->m_view = factory->createView(parent, std::move(callbacks));
    page->m_view->addScriptChannel(QStringLiteral("macWebView"));
    webBridgeWin().attachScriptView(page, events.onRenderFinish);
    return page;
}

// The bridge holds the page weakly: nothing to undo there.
NoteQtPage::~NoteQtPage() = default;

QWidget* NoteQtPage::widget() const {
    return m_view->widget();
}

void NoteQtPage::load(const QUrl& url) {
    // Until the engine reports a URL, messages are checked against the one asked for.
    webBridgeWin().setPageUrl(url);
    m_view->load(url, {});
}

toolkit::Task<void> NoteQtPage::runJavaScript(std::string script) {
    // Nothing is awaited, so the task gives no result of the script.
    m_view->runJavaScript(QString::fromStdString(script));
    co_return;
}

toolkit::Task<void> NoteQtPage::sendMouseDownEvent() {
    m_view->sendMouseDown();
    co_return;
}

}  // namespace pelk
