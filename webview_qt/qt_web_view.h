#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <QtPlugin>
#include <functional>
#include <memory>

namespace webview_qt {

// What a web view reports to its owner. Every callback may be left empty.
struct QtWebViewCallbacks {
    // A text the page posted through its "macWebView" channel (main frame only).
    std::function<void(const QString& text)> onScriptMessage;
    std::function<void(const QUrl& url)> onLoadStarted;
    // `ok` false: the page or one of its resources could not be loaded.
    std::function<void(const QUrl& url, bool ok)> onLoadFinished;
    std::function<void(const QUrl& url)> onUrlChanged;
    // The page's render process ended (crashed or was killed); the view is blank.
    std::function<void()> onRenderProcessGone;
    // A page asks for the camera or microphone: `origin` is the asking page's. Answers
    // whether to grant it.
    std::function<bool(const QUrl& origin)> onMediaPermission;
};

// One web view over the note page: a widget and the calls the note view makes on it.
class QtWebView {
public:
    virtual ~QtWebView() = default;

    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    // Runs `script` in the main frame of the page, in the page's own world.
    virtual void runJavaScript(const QString& script) = 0;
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

#define PELK_QT_WEB_VIEW_FACTORY_IID "com.pelkcloud.player.QtWebViewFactory/1.0"
Q_DECLARE_INTERFACE(webview_qt::QtWebViewFactory, PELK_QT_WEB_VIEW_FACTORY_IID)
