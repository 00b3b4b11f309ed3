#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace plugins::mpv {

// The file a captured frame may be written to: `path` when it lies inside the cache
// folder once links are resolved (its folder must exist) and is not itself a link.
// Nothing for every other path, including an empty cache folder.
std::optional<QString> captureTarget(const QString& cacheDir, const QString& path);

// Writes the image as a JPEG, replacing the file as a whole (a reader never sees a
// half-written one). False when it could not be written.
bool writeJpeg(const QImage& image, const QString& path);

}  // namespace plugins::mpv
