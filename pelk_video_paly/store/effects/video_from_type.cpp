/*
 * Turns each way of reaching a video into its fixed text; a value outside the four enumerators,
 * such as one cast from an integer, leaves the switch and gets the text for main.
 */
#include "pelk_video_paly/store/effects/video_from_type.h"

namespace pelk {

std::string toString(VideoFromType type) {
    switch (type) {
        case VideoFromType::main:
            return "VideoFromType.main";
        case VideoFromType::seriesPanel:
            return "VideoFromType.seriesPanel";
        case VideoFromType::toolbarNext:
            return "VideoFromType.toolbarNext";
        case VideoFromType::nextDialogPlay:
            return "VideoFromType.nextDialogPlay";
    }
    return "VideoFromType.main";
}

}  // namespace pelk
