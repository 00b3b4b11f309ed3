#include "webview_qt/module/qt_engine_view.h"

#include <QApplication>
#include <QAuthenticator>
#include <QMouseEvent>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "webview_qt/module/channel_scripts.h"

namespace webview_qt {
namespace {

// Where the channel's transport lives: a world of its own, away from the page's scripts.
constexpr quint32 kChannelWorld = QWebEngineScript::ApplicationWorld;

QWebEngineScript mainFrameScript(const QString& name, const QString& source, quint32 world) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(false);
    return script;
}

bool isMediaCapture(QWebEnginePage::Feature feature) {
    return feature == QWebEnginePage::MediaAudioCapture || feature == QWebEnginePage::MediaVideoCapture ||
           feature == QWebEnginePage::MediaAudioVideoCapture;
}

}  // namespace

QtEngineView::QtEngineView(QWidget* parent, QtWebViewCallbacks callbacks)
    : m_callbacks(std::move(callbacks)) {
    m_view = new QWebEngineView(parent);
    // No storage name: an off-the-record profile, nothing of the page kept on disk. The
    // page must go before its profile, so this object owns both, not the view.
    m_profile = new QWebEngineProfile();
    m_page = new QWebEnginePage(m_profile);
    m_view->setPage(m_page);
    installChannel();
    connectPage();
}

QtEngineView::~QtEngineView() {
    delete m_view.data();
    delete m_page;
    delete m_profile;
}

void QtEngineView::installChannel() {
    m_channel = new QWebChannel(m_page);
    m_channel->registerObject(QStringLiteral("macWebView"), new ScriptChannelEndpoint(
                                                                [this](const QString& text) {
                                                                    if (m_callbacks.onScriptMessage)
                                                                        m_callbacks.onScriptMessage(text);
                                                                },
                                                                m_channel));
    m_page->setWebChannel(m_channel, kChannelWorld);
    auto* scripts = &m_page->scripts();
    scripts->insert(mainFrameScript(QStringLiteral("pelk-channel"), channelForwarderScript(), kChannelWorld));
    scripts->insert(
        mainFrameScript(QStringLiteral("pelk-shim"), pageShimScript(), QWebEngineScript::MainWorld));
}

void QtEngineView::connectPage() {
    QObject::connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        if (m_callbacks.onLoadStarted) m_callbacks.onLoadStarted(m_page->url());
    });
    QObject::connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (m_callbacks.onLoadFinished) m_callbacks.onLoadFinished(m_page->url(), ok);
    });
    QObject::connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        if (m_callbacks.onUrlChanged) m_callbacks.onUrlChanged(url);
    });
    QObject::connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
                     [this](QWebEnginePage::RenderProcessTerminationStatus, int) {
                         if (m_callbacks.onRenderProcessGone) m_callbacks.onRenderProcessGone();
                     });
    // No page gets to ask for a password: a null authenticator cancels the request.
    QObject::connect(m_page, &QWebEnginePage::authenticationRequired, this,
                     [](const QUrl&, QAuthenticator* auth) { *auth = QAuthenticator(); });
    QObject::connect(m_page, &QWebEnginePage::proxyAuthenticationRequired, this,
                     [](const QUrl&, QAuthenticator* auth, const QString&) { *auth = QAuthenticator(); });
    QObject::connect(m_page, &QWebEnginePage::featurePermissionRequested, this,
                     [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                         const bool grant = isMediaCapture(feature) && m_callbacks.onMediaPermission &&
                                            m_callbacks.onMediaPermission(origin);
                         m_page->setFeaturePermission(origin, feature,
                                                      grant ? QWebEnginePage::PermissionGrantedByUser
                                                            : QWebEnginePage::PermissionDeniedByUser);
                     });
}

QWidget* QtEngineView::widget() {
    return m_view;
}

void QtEngineView::load(const QUrl& url) {
    m_page->load(url);
}

void QtEngineView::runJavaScript(const QString& script) {
    m_page->runJavaScript(script, QWebEngineScript::MainWorld);
}

void QtEngineView::sendMouseDown() {
    // The page's input goes to the render widget's focus proxy, not the view itself.
    QWidget* target = m_view->focusProxy() ? m_view->focusProxy() : m_view.data();
    const QPointF at(0.0, 0.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

}  // namespace webview_qt
