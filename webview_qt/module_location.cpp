/*
 * Resolves the module's path from names compiled in, looking at the disk on each call and caching
 * nothing.
 */
#include "webview_qt/module_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace webview_qt {

const char* const kBuiltWebEngineVersion = PELK_QTWEBENGINE_VERSION;

std::optional<QString> modulePath() {
    const QString name = QStringLiteral(PELK_WEBVIEW_QT_MODULE_NAME);
    // With an empty name, `beside` would be the program's directory, which exists.
    if (name.isEmpty()) return std::nullopt;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    if (QFileInfo::exists(beside)) return beside;
    const QString built = QStringLiteral(PELK_WEBVIEW_QT_MODULE_BUILT);
    if (!built.isEmpty() && QFileInfo::exists(built)) return built;
    return std::nullopt;
}

}  // namespace webview_qt
