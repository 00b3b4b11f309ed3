#include "pelk_video_paly/biz/note/note_flows.h"

#include "pelk_video_paly/utils/hook_slot.h"

namespace pelk {

using NoteFlowsSlot = HookSlot<NoteFlows, NoteFlows>;

NoteFlows& noteFlows() {
    return NoteFlowsSlot::get();
}

void setNoteFlows(std::shared_ptr<NoteFlows> flows) {
    NoteFlowsSlot::set(std::move(flows));
}

}  // namespace pelk
