#pragma once

#include <optional>
#include <string>

#include "high_available/events.h"
#include "pelk_video_paly/brel/brel_code.h"
#include "toolkit/json/json.h"

namespace pelk {

// A business monitoring record, filled field by field by the caller. Everything but
// `msg` and `code` may stay empty (a null dimension is an absent one).
struct Monitor {
    std::string msg;
    BrelCode code = BrelCode::videoInfo;
    std::optional<double> cost;
    toolkit::Json c1;
    toolkit::Json c2;
    toolkit::Json c3;
    toolkit::Json c4;
    toolkit::Json c5;
    // Only "b1" to "b5" are reported.
    std::optional<ha::CustomValues> data;
};

}  // namespace pelk
