/*
 * Thunks that dispatch the document feature's actions: one settles the switch from DocCMS, the
 * other resets the slice.
 */
#include "pelk_video_paly/biz/document/doc_thunks.h"

#include "pelk_video_paly/biz/document/doc_actions.h"
#include "pelk_video_paly/biz/document/doc_cms.h"
#include "pelk_video_paly/bridge/bridge4app.h"

namespace pelk {

AppThunk checkEnableDoc() {
    return [](AppStore& store) -> toolkit::Task<void> {
        const bool enable = DocCMS::enable();
        store.dispatch(DocStateUpdateAction{.enable = enable});
        // The store has the new value before the exposure is reported, and a switch that is off
        // reports nothing.
        if (enable)
            bridge4app().exposure("ai_document",
                                  {{"c", "function"}, {"d", "ai_document"}, {"document_status", "open"}});
        co_return;
    };
}

toolkit::Task<void> resetVideoDocState() {
    store().dispatch(DocStateResetAction{});
    co_return;
}

}  // namespace pelk
