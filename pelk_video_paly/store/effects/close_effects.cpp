#include "pelk_video_paly/store/effects/close_effects.h"

#include <sys/stat.h>

#include <QLoggingCategory>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "pelk_video_paly/app_path.h"
#include "pelk_video_paly/biz/note/note_thunks.h"
#include "pelk_video_paly/config/cms_service.h"
#include "pelk_video_paly/utils/window_service.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

Q_LOGGING_CATEGORY(lcCacheClean, "pelk.cache")

namespace fs = std::filesystem;

constexpr std::int64_t kDefaultCleanMinutes = 5;

bool autoCleanOn() {
    const auto value =
        CMSService::shared().getValue("video_player_cache_auto_clean", CMSService::ValueType::boolean);
    return !value || !value->is_boolean() || value->get<bool>();
}

std::int64_t cleanMinutes() {
    const auto value =
        CMSService::shared().getValue("kestel_cache_force_clean_min", CMSService::ValueType::integer);
    return value && value->is_number_integer() ? value->get<std::int64_t>() : kDefaultCleanMinutes;
}

// Entries modified before this are deleted. The age comes from the remote
// configuration: a negative one counts as 0 and a huge one saturates, so that the
// cut-off never lies after now and never wraps round.
std::int64_t cutOffMs(std::int64_t nowMs, std::int64_t minutes) {
    constexpr std::int64_t kMsPerMinute = 60'000;
    if (minutes <= 0) return nowMs;
    if (minutes >= std::numeric_limits<std::int64_t>::max() / kMsPerMinute)
        return std::numeric_limits<std::int64_t>::min();
    return nowMs - minutes * kMsPerMinute;
}

// The entry's own modification time: a symbolic link is judged by itself, never by
// what it points at.
struct EntryTime {
    bool gone = false;
    std::optional<std::int64_t> modifiedMs;
};

EntryTime entryTime(const fs::path& entry) {
    struct stat status {};
    if (::lstat(entry.c_str(), &status) != 0) return {.gone = errno == ENOENT};
    return {.modifiedMs =
                static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1'000'000};
}

// Every entry below `root`, each directory before its contents; symbolic links are
// listed, not entered. None when the listing fails.
std::optional<std::vector<fs::path>> listOnce(const fs::path& root) {
    std::vector<fs::path> entries;
    std::error_code error;
    fs::recursive_directory_iterator it(root, fs::directory_options::none, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
        entries.push_back(it->path());
    if (error) return std::nullopt;
    return entries;
}

toolkit::Task<void> runHandleBeforeClose(AppStore& store) {
    co_await store.dispatch(closeNotePanel());
}

toolkit::Task<void> runCleanCacheAndClose() {
    if (autoCleanOn()) co_await cleanKestelCache();
    co_await windowService().close();
}

}  // namespace

AppThunk handleBeforeClose() {
    return [](AppStore& store) { return runHandleBeforeClose(store); };
}

AppThunk cleanCacheAndClose() {
    return [](AppStore&) { return runCleanCacheAndClose(); };
}

toolkit::Task<void> cleanKestelCache() {
    // Copies: the paths may be set again while a cleaning waits.
    const std::optional<std::string> defaultCache = appPath().kestelDefCachePath;
    const std::optional<std::string> playerCache = appPath().kestelCachePath;
    if (defaultCache) co_await cleanKestelCacheDir(*defaultCache);
    if (playerCache) co_await cleanKestelCacheDir(*playerCache);
}

toolkit::Task<void> cleanKestelCacheDir(std::string path) {
    const std::int64_t minutes = cleanMinutes();
    const fs::path root(path);
    std::error_code error;
    // A cache folder that is itself a link could lead anywhere: left alone.
    if (fs::is_symlink(fs::symlink_status(root, error)) || !fs::is_directory(fs::symlink_status(root, error)))
        co_return;
    const std::int64_t cutOff = cutOffMs(toolkit::Clock::nowMs(), minutes);
    const auto entries = listOnce(root);
    if (!entries) co_return;
    for (const auto& entry : *entries) {
        const EntryTime time = entryTime(entry);
        // Already gone, as the contents of a directory deleted before them are.
        if (time.gone) continue;
        if (!time.modifiedMs) co_return;
        if (*time.modifiedMs >= cutOff) continue;
        fs::remove_all(entry, error);
        if (error) {
            qCDebug(lcCacheClean) << "the engine cache cleaning stopped at an entry it could not delete:"
                                  << error.message().c_str();
            co_return;
        }
    }
}

}  // namespace pelk
