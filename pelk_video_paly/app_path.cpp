#include "pelk_video_paly/app_path.h"

#include <QDir>
#include <QStandardPaths>

#include "pelk_video_paly/bridge/bridge4app.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/platform.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

std::string joined(std::initializer_list<std::string> parts) {
    const std::string separator = toolkit::isWindows() ? "\\" : "/";
    std::string path;
    for (const auto& part : parts) path += (path.empty() ? "" : separator) + part;
    return path;
}

// The engine's own default cache. macOS keeps it where the engine puts it; on Linux a
// fixed name in a folder everyone can write to could be taken over by another user, so
// it lives in the user's own cache folder.
std::string engineDefaultCacheElsewhere() {
    if (toolkit::isMacOS()) return "/private/tmp/kestelCache";
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath("kestelCache")
        .toStdString();
}

}  // namespace

AppPath::AppPath()
    : directoryExists([](const std::string& dir) { return QDir(QString::fromStdString(dir)).exists(); }) {}

std::optional<std::string> AppPath::capturePath() const {
    if (!cachePath || cachePath->empty()) return std::nullopt;
    return joined({*cachePath, "course"});
}

AppPath& AppPath::instance() {
    return toolkit::Singleton<AppPath>::instance();
}

toolkit::Task<void> AppPath::init() {
    const Json reply = co_await bridge4app().getAppPath();
    const auto path = reply.is_object() ? reply.find("path") : reply.end();
    if (!reply.is_object() || path == reply.end() || !path->is_string()) {
        throw toolkit::TypeError("the shell named no application-data directory");
    }
    const std::string appData = path->get<std::string>();
    // An empty one would put the caches under whatever folder the process started in.
    if (appData.empty()) throw toolkit::TypeError("the shell named an empty application-data directory");
    const std::string cache = joined({appData, "pelk-cloud-drive", "Cache"});
    appDataPath = appData;
    cachePath = cache;
    if (toolkit::isWindows()) {
        kestelDefCachePath = joined({appData, kEngineVendorFolder, "kestel", "kestelCache"});
        kestelCachePath = directoryExists("D:\\")
                              ? joined({"D:\\ProgramData", "pelk-cloud-drive", "videoCache"})
                              : joined({cache, "videoCache"});
    } else {
        kestelDefCachePath = engineDefaultCacheElsewhere();
        kestelCachePath = joined({cache, "videoCache"});
    }
}

}  // namespace pelk
