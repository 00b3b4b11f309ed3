/*
 * Parses the launch argument through Json, an absent one as a default Json, and turns any
 * non-finite result into 0.0.
 */
#include "pelk_video_paly/widgets/launch_start_time.h"

#include <cmath>

#include "pelk_video_paly/args.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {

double launchStartTime() {
    const auto t0 = args().get("t0");
    const double value = Tools::parseDouble(t0 ? toolkit::Json(*t0) : toolkit::Json());
    return std::isfinite(value) ? value : 0.0;
}

}  // namespace pelk
