/*
 * Declares the function that turns a document slice and an action into the next slice.
 */
#pragma once

#include "pelk_video_paly/biz/document/doc_state.h"
#include "toolkit/store/action.h"

namespace pelk {

DocState docReducer(const DocState& state, const toolkit::ActionRef& action);

}  // namespace pelk
