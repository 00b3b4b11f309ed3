#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWebEnginePage>

#include "webview_qt/qt_web_view.h"

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

namespace webview_qt {

// The object the page's script channels reach on the player's side.
class ScriptChannelEndpoint : public QObject {
    Q_OBJECT
public:
    explicit ScriptChannelEndpoint(std::function<void(const QString&, const QString&)> onMessage,
                                   QObject* parent)
        : QObject(parent), m_onMessage(std::move(onMessage)) {}

    Q_INVOKABLE void postMessage(const QString& channel, const QString& text) {
        if (m_onMessage) m_onMessage(channel, text);
    }

private:
    std::function<void(const QString&, const QString&)> m_onMessage;
};

// The page with the two events Qt WebEngine only offers as overrides.
class CallbackPage : public QWebEnginePage {
public:
    CallbackPage(QWebEngineProfile* profile, const QtWebViewCallbacks& callbacks)
        : QWebEnginePage(profile), m_callbacks(callbacks) {}

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    const QtWebViewCallbacks& m_callbacks;
};

// A web view on Qt WebEngine with an off-the-record profile, the script channels, and
// the page's events mapped to the owner's callbacks.
class QtEngineView : public QObject, public QtWebView {
    Q_OBJECT
public:
    QtEngineView(QWidget* parent, QtWebViewCallbacks callbacks);
    ~QtEngineView() override;

    QWidget* widget() override;
    void load(const QUrl& url, const QtRequestHeaders& headers) override;
    void reload() override;
    void addScriptChannel(const QString& name) override;
    void setJavaScriptEnabled(bool enabled) override;
    void runJavaScript(const QString& script) override;
    QString userAgent() const override;
    void setUserAgent(const QString& userAgent) override;
    void setBackgroundTransparent() override;
    void sendMouseDown() override;

private:
    void installChannel();
    void connectPage();
    void askForMedia(const QUrl& origin, QWebEnginePage::Feature feature);

    QtWebViewCallbacks m_callbacks;
    QWebEngineProfile* m_profile = nullptr;
    QPointer<QWebEngineView> m_view;
    CallbackPage* m_page = nullptr;
    QWebChannel* m_channel = nullptr;
    QSet<QString> m_channelNames;
};

}  // namespace webview_qt
