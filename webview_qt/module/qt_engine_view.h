#pragma once

#include <QObject>
#include <QPointer>
#include <QWebEnginePage>

#include "webview_qt/qt_web_view.h"

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

namespace webview_qt {

// The object the page's "macWebView" channel reaches on the player's side.
class ScriptChannelEndpoint : public QObject {
    Q_OBJECT
public:
    explicit ScriptChannelEndpoint(std::function<void(const QString&)> onMessage, QObject* parent)
        : QObject(parent), m_onMessage(std::move(onMessage)) {}

    Q_INVOKABLE void postMessage(const QString& text) {
        if (m_onMessage) m_onMessage(text);
    }

private:
    std::function<void(const QString&)> m_onMessage;
};

// A web view on Qt WebEngine with an off-the-record profile, the script channel, and
// the page's events mapped to the owner's callbacks.
class QtEngineView : public QObject, public QtWebView {
    Q_OBJECT
public:
    QtEngineView(QWidget* parent, QtWebViewCallbacks callbacks);
    ~QtEngineView() override;

    QWidget* widget() override;
    void load(const QUrl& url) override;
    void runJavaScript(const QString& script) override;
    void sendMouseDown() override;

private:
    void installChannel();
    void connectPage();

    QtWebViewCallbacks m_callbacks;
    QWebEngineProfile* m_profile = nullptr;
    QPointer<QWebEngineView> m_view;
    QWebEnginePage* m_page = nullptr;
    QWebChannel* m_channel = nullptr;
};

}  // namespace webview_qt
