#include "webview_qt/qt_web_engine_client.h"

#include <QLoggingCategory>
#include <QPluginLoader>

#include "toolkit/texture/shared_gl.h"
#include "webview_qt/module_location.h"
#include "webview_qt/qt_web_view.h"

namespace webview_qt {
namespace {

std::optional<std::optional<std::string>>& versionForTesting() {
    static std::optional<std::optional<std::string>> version;
    return version;
}

}  // namespace

std::optional<std::string> QtWebEngineClient::installedVersion() {
    if (versionForTesting()) return *versionForTesting();
    if (!modulePath()) return std::nullopt;
    return std::string(kBuiltWebEngineVersion);
}

QtWebViewFactory* QtWebEngineClient::factory() {
    // Loaded once for the process: a module with Qt WebEngine in it is never unloaded.
    static QtWebViewFactory* const loaded = []() -> QtWebViewFactory* {
        const auto path = modulePath();
        if (!path) return nullptr;
        // The engine draws in contexts that share with the application's: that one must
        // exist before the engine starts, and the application makes it only on demand.
        toolkit::sharedGlContext();
        QPluginLoader loader(*path);
        auto* factory = qobject_cast<QtWebViewFactory*>(loader.instance());
        if (!factory) qWarning("web view client did not load: %s", qPrintable(loader.errorString()));
        return factory;
    }();
    return loaded;
}

void QtWebEngineClient::setInstalledVersionForTesting(std::optional<std::optional<std::string>> version) {
    versionForTesting() = std::move(version);
}

}  // namespace webview_qt
