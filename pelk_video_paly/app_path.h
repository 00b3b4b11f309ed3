#pragma once

#include <functional>
#include <optional>
#include <string>

#include "toolkit/async/task.h"

namespace pelk {

// The directories of the window and of the native playback engine, derived from the
// application-data directory the shell names. Unset until init has completed.
class AppPath {
public:
    static AppPath& instance();

    // Asks the shell again and overwrites all four. Fails with toolkit::TypeError when the
    // reply has no text `path`; the directories then stay as they were.
    [[nodiscard]] toolkit::Task<void> init();

    std::optional<std::string> appDataPath;
    std::optional<std::string> cachePath;
    std::optional<std::string> kestelDefCachePath;
    std::optional<std::string> kestelCachePath;

    // "course" under the cache: where frame captures are written for upload. Nothing
    // while the cache is unknown.
    std::optional<std::string> capturePath() const;

    // Whether a directory exists; tests stand in for the disks.
    std::function<bool(const std::string& dir)> directoryExists;

    // The folder under which the native engine keeps its data on Windows.
    static constexpr const char* kEngineVendorFolder = "com.pelkcloud.kestel";

    AppPath();
};

inline AppPath& appPath() {
    return AppPath::instance();
}

}  // namespace pelk
