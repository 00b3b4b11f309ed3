#pragma once

#include "pelk_video_paly/store/effects/kestel_environment.h"

namespace pelk {

// The engine's environment in the App: the library the launch arguments name and the
// cache folders derived from the shell's application-data folder.
class AppKestelEnvironment : public KestelEnvironment {
public:
    std::string kestelPath() const override;
    [[nodiscard]] toolkit::Task<void> initAppPath() override;
    std::string kestelCachePath() const override;
    // The desktop App hears of no connectivity changes.
    void listenConnectivity(std::function<void(const std::string&)> listener) override;
};

}  // namespace pelk
