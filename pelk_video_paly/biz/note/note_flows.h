#pragma once

#include <memory>

#include "pelk_video_paly/store/app_store.h"
#include "toolkit/async/task.h"

namespace pelk {

// What the note panel does when the window was opened on a note: open the note
// sub-panel and show the document. The panel installs its own; until it does,
// opening does nothing.
class NoteFlows {
public:
    virtual ~NoteFlows() = default;
    [[nodiscard]] virtual toolkit::Task<void> openNotePanel(AppStore& /*store*/) { co_return; }
};

// The installed flows, or ones that do nothing.
NoteFlows& noteFlows();
// nullptr goes back to doing nothing.
void setNoteFlows(std::shared_ptr<NoteFlows> flows);

}  // namespace pelk
