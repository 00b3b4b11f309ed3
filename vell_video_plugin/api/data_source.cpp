/*
 * Maps each VideoFormat to the text sent to the engine as a format hint; a value outside the
 * enumerators also gives "other".
 */
#include "vell_video_plugin/api/data_source.h"

namespace vell {

const char* videoFormatWireText(VideoFormat format) {
    switch (format) {
        case VideoFormat::dash:
            return "dash";
        case VideoFormat::hls:
            return "hls";
        case VideoFormat::ss:
            return "ss";
        case VideoFormat::other:
            break;
    }
    return "other";
}

}  // namespace vell
