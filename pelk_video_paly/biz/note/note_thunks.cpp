#include "pelk_video_paly/biz/note/note_thunks.h"

#include "pelk_video_paly/biz/note/note_actions.h"

namespace pelk {
namespace {

toolkit::Task<void> runCloseNotePanel(AppStore& store) {
    if (!store.state().note.active) co_return;
    store.dispatch(NoteUpdateAction{.active = false});
    co_await store.dispatch(updateWindowState({.subPanelState = SubPanelState::none}));
}

}  // namespace

AppThunk closeNotePanel() {
    return [](AppStore& store) { return runCloseNotePanel(store); };
}

}  // namespace pelk
