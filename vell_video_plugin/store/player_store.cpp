/*
 * Puts a player's store together from one reducer covering the five action types, the log
 * middleware and a default state, which has no video source until an InitAction supplies one.
 */
#include "vell_video_plugin/store/player_store.h"

#include "toolkit/store/reducer.h"

namespace vell {

PlayerStore::Reducer buildReducer() {
    auto reducer = toolkit::typedReducers<PlayerStoreState, InitAction, ChangeTitleAction, PlayerStateAction,
                                          StatAction, PlayerValueAction>();
    return [reducer](const PlayerStoreState& s, const toolkit::ActionRef& a) { return reducer(s, a); };
}

std::vector<toolkit::Middleware<PlayerStoreState>> buildMiddleware() {
    return {buildLogMiddleware()};
}

std::unique_ptr<PlayerStore> createPlayerStore() {
    return std::make_unique<PlayerStore>(buildReducer(), PlayerStoreState{}, buildMiddleware());
}

}  // namespace vell
