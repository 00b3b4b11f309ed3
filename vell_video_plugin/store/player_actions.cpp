/*
 * Computes the next player state for each action: a handler clones the current state, changes the
 * fields its action concerns and returns the clone. A clone shares its StatInfo with the state it
 * came from, so a handler that resets statistics has to install a new object. The counting itself
 * happens earlier, in the log middleware.
 */
#include "vell_video_plugin/store/player_actions.h"

#include <QDebug>

#include "vell_video_plugin/core/kit_log.h"

namespace vell {

const char* playerStateName(PlayerState state) {
    switch (state) {
        case PlayerState::initialized:
            return "PlayerState.initialized";
        case PlayerState::asyncPreparing:
            return "PlayerState.asyncPreparing";
        case PlayerState::started:
            return "PlayerState.started";
        case PlayerState::paused:
            return "PlayerState.paused";
        case PlayerState::completed:
            return "PlayerState.completed";
        case PlayerState::error:
            return "PlayerState.error";
        // Shares the final return with values outside the enum; having no default lets the
        // compiler warn about an unhandled enumerator.
        case PlayerState::end:
            break;
    }
    return "PlayerState.end";
}

PlayerStoreState InitAction::handler(const PlayerStoreState& s, const InitAction& a) {
    auto next = s.clone();
    next.videoSource = a.source;
    // The pointer is shared, not the contents copied, so later in-place counting also shows in the
    // caller's object.
    if (a.statInfo) next.statInfo = a.statInfo;
    return next;
}

PlayerStoreState PlayerStateAction::handler(const PlayerStoreState& s, const PlayerStateAction& a) {
    // A pause that follows an error must not hide it.
    if (s.playerState == PlayerState::error && a.state == PlayerState::paused) return s;
    qCDebug(lcKitStat) << "player state:" << playerStateName(a.state);
    auto next = s.clone();
    next.playerState = a.state;
    // Also clears an earlier error when the action carries none.
    next.errorInfo = a.errorInfo;
    return next;
}

PlayerStoreState StatAction::handler(const PlayerStoreState& s, const StatAction& a) {
    auto next = s.clone();
    const auto& id = a.videoStateEvent.eventId;
    if (id == "onStartLoading") {
        next.shellState = ShellState::Video;
    } else if (id == "onDestroy") {
        next.shellState = ShellState::Init;
        // Resetting a copy leaves the record held by earlier states as it was. The scene map and
        // current scene carry over.
        auto reset = s.statInfo->copyWidth();
        reset.duration = 0;
        reset.playTime = 0;
        reset.loop = 1;
        reset.loadStartTime = 0;
        reset.complete.emplace("2");  // assigning the literal trips a false g++ 12 -O3 warning
        reset.lastProgressTime = 0;
        next.statInfo = std::make_shared<StatInfo>(std::move(reset));
    }
    return next;
}

PlayerStoreState PlayerValueAction::handler(const PlayerStoreState& s, const PlayerValueAction& a) {
    auto next = s.clone();
    next.playerValue = a.value;
    return next;
}

}  // namespace vell
