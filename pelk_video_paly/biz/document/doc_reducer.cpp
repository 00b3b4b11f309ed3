/*
 * Applies the update and reset actions to the document slice through one combined reducer, built
 * on the first call and then reused.
 */
#include "pelk_video_paly/biz/document/doc_reducer.h"

#include "pelk_video_paly/biz/document/doc_actions.h"
#include "toolkit/store/reducer.h"

namespace pelk {

DocState docReducer(const DocState& state, const toolkit::ActionRef& action) {
    static const auto reducer = toolkit::typedReducers<DocState, DocStateUpdateAction, DocStateResetAction>();
    return reducer(state, action);
}

}  // namespace pelk
