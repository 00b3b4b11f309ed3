/*
 * Connects the note check to the real note panel through a replaceable slot, which is filled at
 * start-up.
 */
#include "pelk_video_paly/biz/note/note_flows.h"

#include "pelk_video_paly/biz/note/note_thunks.h"
#include "pelk_video_paly/biz/note/note_web_view_platform.h"
#include "pelk_video_paly/utils/hook_slot.h"

namespace pelk {
namespace {

class NotePanelFlows : public NoteFlows {
public:
    toolkit::Task<void> openNotePanel(AppStore& store) override {
        // The qualified name is needed: inside the class a plain openNotePanel would find this
        // member and not the thunk creator.
        co_await store.dispatch(pelk::openNotePanel());
    }
};

}  // namespace

using NoteFlowsSlot = HookSlot<NoteFlows, NoteFlows>;

NoteFlows& noteFlows() {
    return NoteFlowsSlot::get();
}

void setNoteFlows(std::shared_ptr<NoteFlows> flows) {
    NoteFlowsSlot::set(std::move(flows));
}

void installNoteFlows() {
    setNoteFlows(std::make_shared<NotePanelFlows>());
    registerNoteWebViewPlatform();
}

}  // namespace pelk
