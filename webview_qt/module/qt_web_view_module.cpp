/*
 * Answers the loader with the engine version fixed at build time and a new QtEngineView per call,
 * owned by the caller.
 */
#include "webview_qt/module/qt_web_view_module.h"

#include "webview_qt/module/qt_engine_view.h"

namespace webview_qt {

QString QtWebViewModule::webEngineVersion() const {
    return QStringLiteral(PELK_QTWEBENGINE_VERSION);
}

std::unique_ptr<QtWebView> QtWebViewModule::createView(QWidget* parent, QtWebViewCallbacks callbacks) {
    return std::make_unique<QtEngineView>(parent, std::move(callbacks));
}

}  // namespace webview_qt
