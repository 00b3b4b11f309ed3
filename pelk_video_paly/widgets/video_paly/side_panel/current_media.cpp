/*
 * Asks the video manager about its media and turns a `std::logic_error` from it into false, so
 * view-model selectors can call these at any time.
 */
#include "pelk_video_paly/widgets/video_paly/side_panel/current_media.h"

#include <stdexcept>

#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

bool currentSeriesEnable() {
    try {
        return videoManager().seriesEnable();
    } catch (const std::logic_error&) {
        return false;
    }
}

bool currentIsSharePreview() {
    try {
        return videoManager().video().isSharePreview;
    } catch (const std::logic_error&) {
        return false;
    }
}

}  // namespace pelk
