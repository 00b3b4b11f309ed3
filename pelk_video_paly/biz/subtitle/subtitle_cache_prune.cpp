#include "pelk_video_paly/biz/subtitle/subtitle_cache_prune.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <optional>
#include <vector>

#include "pelk_video_paly/model/subtitle_data/subtitle_cache.h"

namespace pelk {

namespace {

struct CacheEntry {
    QString path;
    std::int64_t accessedMs = 0;
};

// The entry's own last access: a link's, never its target's. Directories and other
// kinds of entry are not the cache's.
std::optional<CacheEntry> cacheEntry(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) return std::nullopt;
    const std::int64_t ms =
        static_cast<std::int64_t>(info.st_atim.tv_sec) * 1000 + info.st_atim.tv_nsec / 1'000'000;
    return CacheEntry{path, ms};
}

bool prune(const std::string& directory, std::int64_t maximum) {
    const auto cacheDir = subtitleCacheDir();
    // An empty name would be the working directory; any other folder is not ours.
    if (directory.empty() || !cacheDir ||
        QDir::cleanPath(QString::fromStdString(directory)) !=
            QDir::cleanPath(QString::fromStdString(*cacheDir)))
        return false;
    const QDir dir(QString::fromStdString(*cacheDir));
    if (!dir.exists()) return true;
    std::vector<CacheEntry> entries;
    const auto names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const auto& name : names)
        if (auto entry = cacheEntry(dir.filePath(name))) entries.push_back(*entry);
    const auto keep = static_cast<std::size_t>(std::max<std::int64_t>(1, maximum));
    if (entries.size() <= keep) return true;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CacheEntry& a, const CacheEntry& b) { return a.accessedMs > b.accessedMs; });
    bool all = true;
    // QFile::remove unlinks a link itself.
    for (std::size_t i = keep; i < entries.size(); ++i) all = QFile::remove(entries[i].path) && all;
    return all;
}

}  // namespace

toolkit::Task<bool> checkPruneSubtitleFileCache(std::string directory, std::int64_t maximum) {
    co_return prune(directory, maximum);
}

}  // namespace pelk
