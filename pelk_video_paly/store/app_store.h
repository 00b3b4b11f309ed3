#pragma once

#include "pelk_video_paly/store/app_state.h"
#include "toolkit/store/store.h"

namespace pelk {

using AppStore = toolkit::Store<AppState>;

// The window's single application store, created on first use.
AppStore& store();

// Hands every action on unchanged: the store's log link writes nothing.
toolkit::Middleware<AppState> logMiddleware();

}  // namespace pelk
