#include "pelk_video_paly/store/app_store.h"

#include "pelk_video_paly/biz/document/doc_middleware.h"
#include "pelk_video_paly/store/app_reducer.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {
struct AppStoreHolder {
    // Thunks are handled by the store itself before this chain runs.
    AppStore store{appReducer, AppState::initialState(), {logMiddleware(), docMiddlware<AppState>()}};
};
}  // namespace

AppStore& store() {
    return toolkit::Singleton<AppStoreHolder>::instance().store;
}

toolkit::Middleware<AppState> logMiddleware() {
    return toolkit::passThroughMiddleware<AppState>();
}

}  // namespace pelk
