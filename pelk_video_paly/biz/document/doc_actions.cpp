/*
 * Both handlers ignore the old state and the action, so either one puts the slice back to its
 * initial state.
 */
#include "pelk_video_paly/biz/document/doc_actions.h"

namespace pelk {

DocState DocStateUpdateAction::handler(const DocState&, const DocStateUpdateAction&) {
    return DocState::initialState();
}

DocState DocStateResetAction::handler(const DocState&, const DocStateResetAction&) {
    return DocState::initialState();
}

}  // namespace pelk
