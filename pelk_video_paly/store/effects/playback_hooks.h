#pragma once

#include <memory>

#include "toolkit/async/task.h"
#include "toolkit/json/json.h"

namespace pelk {

// The playback control's entry points that the shell side calls. The playback
// package installs its implementation; until then every call does nothing (and says
// so once in the debug log), so the shell side runs on its own.
class PlaybackHooks {
public:
    virtual ~PlaybackHooks() = default;

    // --- start-up ---
    // The video manager's launch: the per-user settings of the launch argument "uid"
    // and its own media record from the whole launch-argument map.
    virtual void launch(const toolkit::Json& launchArgs) = 0;

    // --- video window ---
    // The video view is shown for the first time: load and create the player. Until
    // the playback control is installed nothing plays.
    [[nodiscard]] virtual toolkit::Task<void> createPlayer() { co_return; }

    // --- window ---
    // (Doing nothing by default, so that a double of another section needs none of these.)
    // The current video's engine player enters or leaves full screen; nothing when
    // there is no player.
    virtual void enterPlayerFullScreen(bool /*keepMode*/) {}
    virtual void exitPlayerFullScreen() {}

    // --- close ---
    // Whether the current video's engine player exists and is prepared; no player
    // counts as not prepared.
    virtual bool isPlayerPrepared() { return false; }
    // Starts the play-progress report without waiting for it.
    virtual void reportPlayProgress() {}
    // Pauses the engine player without waiting.
    virtual void pausePlayer() {}
    // Destroys the engine player.
    [[nodiscard]] virtual toolkit::Task<void> destroyPlayer() { return toolkit::ready(); }

    // --- statistics ---
    // The common statistics arguments of the current video; an empty map without one.
    virtual toolkit::Json statBizArgs() { return toolkit::Json::object(); }
};

// The installed hooks, or ones that do nothing.
PlaybackHooks& playbackHooks();
// Tests install recording doubles; nullptr goes back to doing nothing.
void setPlaybackHooks(std::shared_ptr<PlaybackHooks> hooks);
bool playbackHooksInstalled();

}  // namespace pelk
