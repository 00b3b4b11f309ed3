#pragma once

#include <QImage>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plugins {

// The engines' global options naming the folders a frame capture may be written under:
// the video cache, and the app's capture folder (set at start even when the video
// cache is off).
inline constexpr const char* kCacheDirKey = "rw.global.cache_dir";
inline constexpr const char* kCaptureDirKey = "rw.global.capture_dir";

// The capture folders the global options name.
std::vector<QString> captureRoots(const std::map<std::string, std::string>& globalOptions);

// The file a captured frame may be written to: `path` when it lies inside one of the
// roots once links are resolved (its folder must exist) and is not itself a link.
// Nothing for every other path, and without roots.
std::optional<QString> captureTarget(const std::vector<QString>& roots, const QString& path);

// Writes the image as a JPEG, replacing the file as a whole (a reader never sees a
// half-written one). False when it could not be written.
bool writeJpeg(const QImage& image, const QString& path);

}  // namespace plugins
