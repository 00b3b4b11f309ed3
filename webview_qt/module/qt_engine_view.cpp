#include "webview_qt/module/qt_engine_view.h"

#include <QApplication>
#include <QAuthenticator>
#include <QMouseEvent>
#include <QWebChannel>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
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

// What a media feature asks for, in the words of the page host; empty for any other feature.
QStringList mediaTypes(QWebEnginePage::Feature feature) {
    switch (feature) {
        case QWebEnginePage::MediaVideoCapture:
            return {QStringLiteral("camera")};
        case QWebEnginePage::MediaAudioCapture:
            return {QStringLiteral("microphone")};
        case QWebEnginePage::MediaAudioVideoCapture:
            return {QStringLiteral("camera"), QStringLiteral("microphone")};
        default:
            return {};
    }
}

}  // namespace

void CallbackPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int,
                                            const QString&) {
    // Handed over, never logged here: a page's console may hold what it was answered.
    if (!m_callbacks.onConsoleMessage) return;
    const QtConsoleLevel ours = level == ErrorMessageLevel     ? QtConsoleLevel::error
                                : level == WarningMessageLevel ? QtConsoleLevel::warning
                                                               : QtConsoleLevel::info;
    m_callbacks.onConsoleMessage(ours, message);
}

bool CallbackPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return !m_callbacks.onNavigationRequest || m_callbacks.onNavigationRequest(url, isMainFrame);
}

QtEngineView::QtEngineView(QWidget* parent, QtWebViewCallbacks callbacks)
    : m_callbacks(std::move(callbacks)) {
    m_view = new QWebEngineView(parent);
    // No storage name: an off-the-record profile, nothing of the page kept on disk. The
    // page must go before its profile, so this object owns both, not the view.
    m_profile = new QWebEngineProfile();
    m_page = new CallbackPage(m_profile, m_callbacks);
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
    m_channel->registerObject(QStringLiteral("channels"),
                              new ScriptChannelEndpoint(
                                  [this](const QString& channel, const QString& text) {
                                      // Only the names the owner added: the page cannot make up channels.
                                      if (m_channelNames.contains(channel) && m_callbacks.onScriptMessage)
                                          m_callbacks.onScriptMessage(channel, text);
                                  },
                                  m_channel));
    m_page->setWebChannel(m_channel, kChannelWorld);
    m_page->scripts().insert(
        mainFrameScript(QStringLiteral("pelk-channel"), channelForwarderScript(), kChannelWorld));
}

void QtEngineView::addScriptChannel(const QString& name) {
    if (m_channelNames.contains(name)) return;
    m_channelNames.insert(name);
    m_page->scripts().insert(mainFrameScript(QStringLiteral("pelk-shim-") + name, pageShimScript(name),
                                             QWebEngineScript::MainWorld));
}

void QtEngineView::connectPage() {
    // The address asked for: the page's own is still the previous one (none at first).
    QObject::connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        if (m_callbacks.onLoadStarted) m_callbacks.onLoadStarted(m_page->requestedUrl());
    });
    QObject::connect(m_page, &QWebEnginePage::loadProgress, this, [this](int percent) {
        if (m_callbacks.onLoadProgress) m_callbacks.onLoadProgress(percent);
    });
    // A failure once, with the address that failed (the error page after it is the engine's).
    QObject::connect(
        m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && m_callbacks.onLoadFailed)
                m_callbacks.onLoadFailed(info.url(), info.errorCode(), info.errorString());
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
                     [this](const QUrl& url, QAuthenticator* auth) {
                         if (m_callbacks.onHttpAuthentication)
                             m_callbacks.onHttpAuthentication(url.host(), auth->realm());
                         *auth = QAuthenticator();
                     });
    QObject::connect(m_page, &QWebEnginePage::proxyAuthenticationRequired, this,
                     [](const QUrl&, QAuthenticator* auth, const QString&) { *auth = QAuthenticator(); });
    QObject::connect(
        m_page, &QWebEnginePage::featurePermissionRequested, this,
        [this](const QUrl& origin, QWebEnginePage::Feature feature) { askForMedia(origin, feature); });
}

void QtEngineView::askForMedia(const QUrl& origin, QWebEnginePage::Feature feature) {
    const QStringList types = mediaTypes(feature);
    if (types.isEmpty() || !m_callbacks.onMediaPermission) {
        m_page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
        return;
    }
    // The answer may come after the page is gone.
    QPointer<QWebEnginePage> page = m_page;
    m_callbacks.onMediaPermission(origin, types, [page, origin, feature](bool granted) {
        if (!page) return;
        page->setFeaturePermission(
            origin, feature,
            granted ? QWebEnginePage::PermissionGrantedByUser : QWebEnginePage::PermissionDeniedByUser);
    });
}

QWidget* QtEngineView::widget() {
    return m_view;
}

void QtEngineView::load(const QUrl& url, const QtRequestHeaders& headers) {
    QWebEngineHttpRequest request(url);
    for (const auto& [name, value] : headers) request.setHeader(name, value);
    m_page->load(request);
}

void QtEngineView::reload() {
    m_page->triggerAction(QWebEnginePage::Reload);
}

void QtEngineView::setJavaScriptEnabled(bool enabled) {
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

void QtEngineView::runJavaScript(const QString& script) {
    m_page->runJavaScript(script, QWebEngineScript::MainWorld);
}

// The profile is this view's alone, so its user agent is the view's.
QString QtEngineView::userAgent() const {
    return m_profile->httpUserAgent();
}

void QtEngineView::setUserAgent(const QString& userAgent) {
    m_profile->setHttpUserAgent(userAgent);
}

void QtEngineView::setBackgroundTransparent() {
    m_page->setBackgroundColor(Qt::transparent);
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
