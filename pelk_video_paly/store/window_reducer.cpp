/*
 * Routes store actions to the window slice's single handler, through a reducer built on the first
 * call and reused afterwards.
 */
#include "pelk_video_paly/store/window_reducer.h"

#include "pelk_video_paly/store/window_actions.h"
#include "toolkit/store/reducer.h"

namespace pelk {

WindowState windowReducer(const WindowState& state, const toolkit::ActionRef& action) {
    static const auto reducer = toolkit::typedReducers<WindowState, UpdateWindowStateAction>();
    return reducer(state, action);
}

}  // namespace pelk
