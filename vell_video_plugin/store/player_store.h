#pragma once

#include <memory>
#include <vector>

#include "toolkit/store/store.h"
#include "vell_video_plugin/store/player_actions.h"

namespace vell {

using PlayerStore = toolkit::Store<PlayerStoreState>;

PlayerStore::Reducer buildReducer();
toolkit::Middleware<PlayerStoreState> buildLogMiddleware();
std::vector<toolkit::Middleware<PlayerStoreState>> buildMiddleware();
// A player's store: the initial state, the reducers and the log middleware.
std::unique_ptr<PlayerStore> createPlayerStore();

}  // namespace vell
