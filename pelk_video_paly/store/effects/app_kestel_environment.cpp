/*
 * Answers the engine's path questions from the shell channel and the application paths. A path
 * that is not known reads as an empty string, so initAppPath() should finish before the cache path
 * is read.
 */
#include "pelk_video_paly/store/effects/app_kestel_environment.h"

#include "pelk_video_paly/app_path.h"
#include "pelk_video_paly/electron_channel.h"

namespace pelk {

std::string AppKestelEnvironment::kestelPath() const {
    return electronChannel().kestelPath().value_or("");
}

toolkit::Task<void> AppKestelEnvironment::initAppPath() {
    if (!appPath().appDataPath) co_await appPath().init();
}

std::string AppKestelEnvironment::kestelCachePath() const {
    return appPath().kestelCachePath.value_or("");
}

void AppKestelEnvironment::listenConnectivity(std::function<void(const std::string&)>) {}

}  // namespace pelk
