/*
 * Checks a requested capture path against a single cache folder and writes the image as a JPEG.
 * The path captureTarget returns is built on the resolved folder, and that is the one to hand to
 * writeJpeg.
 */
#include "plugins/mpv_engine/frame_capture.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace plugins::mpv {

std::optional<QString> captureTarget(const QString& cacheDir, const QString& path) {
    if (cacheDir.isEmpty() || path.isEmpty()) return std::nullopt;
    const QString root = QFileInfo(cacheDir).canonicalFilePath();
    const QFileInfo target(path);
    if (root.isEmpty() || !target.isAbsolute() || target.fileName().isEmpty()) return std::nullopt;
    if (target.isSymLink()) return std::nullopt;
    const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath();
    if (folder.isEmpty()) return std::nullopt;
    // For root /c/video, the folder /c/video/a passes while /c/video2 fails, because the slash
    // must follow the root.
    if (folder != root && !folder.startsWith(root + QLatin1Char('/'))) return std::nullopt;
    return QDir(folder).filePath(target.fileName());
}

bool writeJpeg(const QImage& image, const QString& path) {
    if (image.isNull()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, "JPEG")) {
        // Drops the temporary data, leaving any earlier file at the path untouched.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace plugins::mpv
