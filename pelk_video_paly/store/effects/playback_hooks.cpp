#include "pelk_video_paly/store/effects/playback_hooks.h"

#include "pelk_video_paly/utils/hook_slot.h"
#include "pelk_video_paly/utils/skipped_calls.h"

namespace pelk {
namespace {

// Stands in while no playback control is installed.
class AbsentPlaybackHooks : public PlaybackHooks {
public:
    // createPlayer is not overridden in this class, so the base's version runs: it finishes at
    // once and leaves no note.
    void launch(const toolkit::Json&) override { skipped("launch"); }

    void enterPlayerFullScreen(bool) override { skipped("enterPlayerFullScreen"); }
    void exitPlayerFullScreen() override { skipped("exitPlayerFullScreen"); }
    bool isPlayerPrepared() override {
        skipped("isPlayerPrepared");
        return false;
    }
    void reportPlayProgress() override { skipped("reportPlayProgress"); }
    void pausePlayer() override { skipped("pausePlayer"); }
    toolkit::Task<void> destroyPlayer() override {
        skipped("destroyPlayer");
        // An already finished task, so a caller that awaits the destruction carries on.
        return toolkit::ready();
    }
    toolkit::Json statBizArgs() override {
        skipped("statBizArgs");
        // An empty object rather than null, so the result is still a map to the caller.
        return toolkit::Json::object();
    }

private:
    void skipped(const char* call) { m_skipped.skipped(call); }
    SkippedCalls m_skipped{"playback control"};
};

using PlaybackHooksSlot = HookSlot<PlaybackHooks, AbsentPlaybackHooks>;

}  // namespace

PlaybackHooks& playbackHooks() {
    return PlaybackHooksSlot::get();
}

void setPlaybackHooks(std::shared_ptr<PlaybackHooks> hooks) {
    PlaybackHooksSlot::set(std::move(hooks));
}

bool playbackHooksInstalled() {
    return PlaybackHooksSlot::installed();
}

}  // namespace pelk
