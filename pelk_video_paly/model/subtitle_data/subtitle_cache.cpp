/*
 * Decides where cached subtitle files go: it derives the folder, turns names into path components
 * and checks that a finished path lies directly in a given folder. A caller builds a path from the
 * first two and confirms it with the third.
 */
#include "pelk_video_paly/model/subtitle_data/subtitle_cache.h"

#include <QDir>
#include <QFileInfo>

#include "pelk_video_paly/app_path.h"

namespace pelk {

std::optional<std::string> subtitleCacheDir() {
    const auto& cache = appPath().cachePath;
    if (!cache || cache->empty()) return std::nullopt;
    const QString base = QString::fromStdString(*cache);
    if (!QDir::isAbsolutePath(base)) return std::nullopt;
    return QDir::cleanPath(base + "/cache_sbutitle").toStdString();
}

std::string safeCacheFileComponent(std::string_view name, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(name.size(), maxBytes));
    bool leading = true;
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // A whole UTF-8 sequence at a time, so a cut never splits a character.
        const std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : 4;
        std::string piece(name.substr(i, length));
        i += length;
        if (length == 1) {
            const char c = piece[0];
            const bool unsafe = c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F;
            // Only the first character counts as leading, so "../a" becomes "_._a" and the dot
            // before a suffix such as ".srt" survives.
            if (unsafe || (leading && c == '.')) piece = "_";
        }
        leading = false;
        // Stopping here, not skipping the piece, keeps the result a prefix: with 4 bytes allowed,
        // "abc" plus a three-byte character gives "abc".
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
    }
    return out.empty() ? std::string("_") : out;
}

// Compares cleaned path text, so the entry need not exist. For the folder "/c", "/c/a/../b" passes
// as "/c/b", while "/c/a/b" fails because its parent is "/c/a".
bool isDirectlyInFolder(const std::string& dir, const std::string& path) {
    const QString folder = QString::fromStdString(dir);
    const QString entry = QString::fromStdString(path);
    if (!QDir::isAbsolutePath(folder) || !QDir::isAbsolutePath(entry)) return false;
    const QFileInfo info(QDir::cleanPath(entry));
    return info.fileName() != "." && info.fileName() != ".." && !info.fileName().isEmpty() &&
           QDir::cleanPath(info.path()) == QDir::cleanPath(folder);
}

}  // namespace pelk
