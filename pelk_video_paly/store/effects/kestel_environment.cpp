/*
 * Holds the one environment the engine adapter asks for its library path, folders and
 * connectivity. A default is present from the first access, so callers never meet a null, and
 * start-up may install another at any time.
 */
#include "pelk_video_paly/store/effects/kestel_environment.h"

#include "pelk_video_paly/apis/shell_values.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

// Until start-up installs its own: the launch argument, no cache folder, no changes.
class LaunchArgsKestelEnvironment : public KestelEnvironment {
public:
    std::string kestelPath() const override { return shellValues().launchArg("kestelPath").value_or(""); }
    toolkit::Task<void> initAppPath() override { co_return; }
    // Empty means unknown, which makes the adapter skip its cache folder option.
    std::string kestelCachePath() const override { return {}; }
    void listenConnectivity(std::function<void(const std::string&)>) override {}
};

struct KestelEnvironmentHolder {
    std::shared_ptr<KestelEnvironment> environment = std::make_shared<LaunchArgsKestelEnvironment>();
};

}  // namespace

// The reference does not own the environment, so fetch it anew for each use instead of keeping it
// past a replacement.
KestelEnvironment& kestelEnvironment() {
    return *toolkit::Singleton<KestelEnvironmentHolder>::instance().environment;
}

void setKestelEnvironment(std::shared_ptr<KestelEnvironment> environment) {
    // Passing null restores the default.
    toolkit::Singleton<KestelEnvironmentHolder>::instance().environment =
        environment ? std::move(environment) : std::make_shared<LaunchArgsKestelEnvironment>();
}

}  // namespace pelk
