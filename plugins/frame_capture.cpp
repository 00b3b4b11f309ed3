/*
 * Decides where a captured frame may be saved and writes it there. The global options give the
 * root folders, captureTarget checks a requested path against them, and writeJpeg stores the image
 * at the path it is given without checking it again, so callers must pass it captureTarget's
 * result.
 */
#include "plugins/frame_capture.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace plugins {
namespace {

bool liesUnder(const QString& root, const QString& folder) {
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    // A root that does not exist has no canonical path and so admits nothing.
    if (canonicalRoot.isEmpty()) return false;
    // The added slash keeps siblings out: with root /data/cap, /data/cap/x matches but
    // /data/capture does not.
    return folder == canonicalRoot || folder.startsWith(canonicalRoot + QLatin1Char('/'));
}

}  // namespace

std::vector<QString> captureRoots(const std::map<std::string, std::string>& globalOptions) {
    std::vector<QString> roots;
    for (const char* key : {kCacheDirKey, kCaptureDirKey}) {
        const auto it = globalOptions.find(key);
        if (it != globalOptions.end() && !it->second.empty())
            roots.push_back(QString::fromStdString(it->second));
    }
    return roots;
}

std::optional<QString> captureTarget(const std::vector<QString>& roots, const QString& path) {
    if (roots.empty() || path.isEmpty()) return std::nullopt;
    const QFileInfo target(path);
    if (!target.isAbsolute() || target.fileName().isEmpty()) return std::nullopt;
    if (target.isSymLink()) return std::nullopt;
    // Resolves links and ".." in the folder part, so the comparison uses the real location; a
    // missing folder gives an empty string.
    const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath();
    if (folder.isEmpty()) return std::nullopt;
    for (const auto& root : roots)
        if (liesUnder(root, folder)) return QDir(folder).filePath(target.fileName());
    return std::nullopt;
}

bool writeJpeg(const QImage& image, const QString& path) {
    if (image.isNull()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, "JPEG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace plugins
