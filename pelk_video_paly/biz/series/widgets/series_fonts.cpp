/*
 * Callers asking for 500 or 600 get 400 on Windows, at the same pixel size.
 */
#include "pelk_video_paly/biz/series/widgets/series_fonts.h"

#include "pelk_video_paly/component/text_style.h"
#include "toolkit/core/platform.h"

namespace pelk {

QFont seriesFont(int pixels, int weight) {
    return pixelTextFont(pixels, toolkit::isWindows() ? 400 : weight);
}

}  // namespace pelk
