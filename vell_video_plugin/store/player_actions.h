/*
 * Defines the actions a player's store accepts, each pairing its data with the static handler that
 * turns the current state into the next one.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "vell_video_plugin/core/event_data.h"
#include "vell_video_plugin/store/player_store_state.h"

namespace vell {

struct InitAction {
    VideoSource source;
    std::shared_ptr<StatInfo> statInfo;  // none keeps the current record
    static PlayerStoreState handler(const PlayerStoreState& s, const InitAction& a);
};

// Declared for the kit's title views; nothing dispatches it.
struct ChangeTitleAction {
    std::string title;
    static PlayerStoreState handler(const PlayerStoreState& s, const ChangeTitleAction&) { return s.clone(); }
};

// errorInfo replaces the stored one even when empty, except for a pause after an error, which is
// ignored.
struct PlayerStateAction {
    PlayerState state;
    std::optional<ErrorInfo> errorInfo;
    static PlayerStoreState handler(const PlayerStoreState& s, const PlayerStateAction& a);
};

// Read twice: first by the log middleware, which uses all three fields, then by the handler, which
// looks only at the event id.
struct StatAction {
    VideoStateEvent videoStateEvent;
    std::optional<ErrorInfo> errorInfo;
    std::optional<VideoPlayerValue> value;
    static PlayerStoreState handler(const PlayerStoreState& s, const StatAction& a);
};

struct PlayerValueAction {
    VideoPlayerValue value;
    static PlayerStoreState handler(const PlayerStoreState& s, const PlayerValueAction& a);
};

}  // namespace vell
