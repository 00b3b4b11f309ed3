#include "pelk_video_paly/store/effects/playback_hooks.h"

#include "pelk_video_paly/utils/skipped_calls.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

// Stands in while no playback control is installed.
class AbsentPlaybackHooks : public PlaybackHooks {
public:
    void launch(const toolkit::Json&) override { skipped("launch"); }

private:
    void skipped(const char* call) { m_skipped.skipped(call); }
    SkippedCalls m_skipped{"playback control"};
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
