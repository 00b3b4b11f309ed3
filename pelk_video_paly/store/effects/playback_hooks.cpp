#include "pelk_video_paly/store/effects/playback_hooks.h"

#include <set>
#include <string>

#include "pelk_video_paly/utils/log_category.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

// Stands in while no playback control is installed.
class AbsentPlaybackHooks : public PlaybackHooks {
public:
    void launch(const toolkit::Json&) override { skipped("launch"); }

private:
    void skipped(const char* call) {
        if (m_logged.insert(call).second)
            qCDebug(lcBridge, "no playback control installed: %s skipped", call);
    }
    std::set<std::string> m_logged;
};

struct PlaybackHooksHolder {
    std::shared_ptr<PlaybackHooks> installed;
    AbsentPlaybackHooks absent;
};

PlaybackHooksHolder& hooksHolder() {
    return toolkit::Singleton<PlaybackHooksHolder>::instance();
}

}  // namespace

PlaybackHooks& playbackHooks() {
    auto& holder = hooksHolder();
    if (holder.installed) return *holder.installed;
    return holder.absent;
}

void setPlaybackHooks(std::shared_ptr<PlaybackHooks> hooks) {
    hooksHolder().installed = std::move(hooks);
}

}  // namespace pelk
