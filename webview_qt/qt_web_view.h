#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <QtPlugin>
#include <functional>
#include <memory>

namespace webview_qt {

enum class QtConsoleLevel { info, warning, error };

// What a web view reports to its owner. Every callback may be left empty.
struct QtWebViewCallbacks {
    // A text the page's main frame posted on one of the view's script channels.
    std::function<void(const QString& channel, const QString& text)> onScriptMessage;
    std::function<void(const QUrl& url)> onLoadStarted;
    std::function<void(int percent)> onLoadProgress;
    // `ok` false: the page or one of its resources could not be loaded.
    std::function<void(const QUrl& url, bool ok)> onLoadFinished;
    // A load that failed, with the engine's error code and text (before onLoadFinished).
    // The engine's own error pages that follow are not reported as loads.
    std::function<void(const QUrl& url, int code, const QString& description)> onLoadFailed;
    std::function<void(const QUrl& url)> onUrlChanged;
    // The page's render process ended (crashed or was killed); the view is blank.
    std::function<void()> onRenderProcessGone;
    // A server asks for a password; the view cancels the request whatever this does.
    std::function<void(const QString& host, const QString& realm)> onHttpAuthentication;
    std::function<void(QtConsoleLevel level, const QString& message)> onConsoleMessage;
    // Whether to let the page go to `url`; unset, every navigation goes ahead.
    std::function<bool(const QUrl& url, bool isMainFrame)> onNavigationRequest;
    // A frame of `origin` asks for the camera and/or the microphone ("camera",
    // "microphone"). `answer` (true to grant) may be called later, at most once; unset,
    // the request is denied.
    std::function<void(const QUrl& origin, const QStringList& types, std::function<void(bool)> answer)>
        onMediaPermission;
};

using QtRequestHeaders = QList<QPair<QByteArray, QByteArray>>;

// One web view over a page: a widget and the calls a page host makes on it.
class QtWebView {
public:
    virtual ~QtWebView() = default;

    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url, const QtRequestHeaders& headers) = 0;
    virtual void reload() = 0;
    // `window.<name>.postMessage(text)` in the main frame of the pages loaded after this
    // call; what is posted reaches onScriptMessage with `name`.
    virtual void addScriptChannel(const QString& name) = 0;
    virtual void setJavaScriptEnabled(bool enabled) = 0;
    // Runs `script` in the main frame of the page, in the page's own world.
    virtual void runJavaScript(const QString& script) = 0;
    virtual QString userAgent() const = 0;
    virtual void setUserAgent(const QString& userAgent) = 0;
    virtual void setBackgroundTransparent() = 0;
    // A mouse press and release at the view's origin, to move the keyboard focus into the page.
    virtual void sendMouseDown() = 0;
};

// The entry point of the client module.
class QtWebViewFactory {
public:
    virtual ~QtWebViewFactory() = default;

    // The Qt WebEngine version the module was built with.
    virtual QString webEngineVersion() const = 0;
    // A view with a profile of its own that keeps nothing on disk.
    virtual std::unique_ptr<QtWebView> createView(QWidget* parent, QtWebViewCallbacks callbacks) = 0;
};

}  // namespace webview_qt

#define PELK_QT_WEB_VIEW_FACTORY_IID "com.pelkcloud.player.QtWebViewFactory/2.0"
Q_DECLARE_INTERFACE(webview_qt::QtWebViewFactory, PELK_QT_WEB_VIEW_FACTORY_IID)
