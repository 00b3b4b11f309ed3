#pragma once

#include <QObject>

#include "webview_qt/qt_web_view.h"

namespace webview_qt {

// The module's plug-in object, the one thing the loader looks up in it.
class QtWebViewModule : public QObject, public QtWebViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PELK_QT_WEB_VIEW_FACTORY_IID)
    Q_INTERFACES(webview_qt::QtWebViewFactory)
public:
    QString webEngineVersion() const override;
    std::unique_ptr<QtWebView> createView(QWidget* parent, QtWebViewCallbacks callbacks) override;
};

}  // namespace webview_qt
