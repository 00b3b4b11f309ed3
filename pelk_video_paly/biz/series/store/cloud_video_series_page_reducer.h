/*
 * Declares the reducer of the series panel, which turns the current state and an action into the
 * next state.
 */
#pragma once

#include "pelk_video_paly/biz/series/store/cloud_video_series_page_state.h"
#include "toolkit/store/action.h"

namespace pelk {

CloudVideoSeriesPageState cloudVideoSeriesPageReducers(const CloudVideoSeriesPageState& state,
                                                       const toolkit::ActionRef& action);

}  // namespace pelk
