#pragma once

#include <memory>

#include "pelk_video_paly/store/app_store.h"
#include "toolkit/async/task.h"

namespace pelk {

// What the note check does when the window was opened on a note: open the note
// sub-panel and show the document. The window installs the real ones at start-up;
// until then opening does nothing.
class NoteFlows {
public:
    virtual ~NoteFlows() = default;
    [[nodiscard]] virtual toolkit::Task<void> openNotePanel(AppStore& /*store*/) { co_return; }
};

// The installed flows, or ones that do nothing.
NoteFlows& noteFlows();
// nullptr goes back to doing nothing.
void setNoteFlows(std::shared_ptr<NoteFlows> flows);
// Puts the note panel's own flows in place (at start-up).
void installNoteFlows();

}  // namespace pelk
