#include "pelk_video_paly/biz/subtitle/video_subtitle_state.h"

namespace pelk {

VideoSubtitleState VideoSubtitleState::copyWith(const Changes& c) const {
    VideoSubtitleState s = *this;
    if (c.subtitleEnable) s.subtitleEnable = *c.subtitleEnable;
    if (c.subtitleIndex) s.subtitleIndex = *c.subtitleIndex;
    if (c.subtitleFontSize) s.subtitleFontSize = *c.subtitleFontSize;
    if (c.subtitleTimeOffset) s.subtitleTimeOffset = *c.subtitleTimeOffset;
    if (c.extenalSubtitlePage) s.extenalSubtitlePage = *c.extenalSubtitlePage;
    if (c.inlineSubtitleList) s.inlineSubtitleList = *c.inlineSubtitleList;
    if (c.extenalSubtitleList) s.extenalSubtitleList = *c.extenalSubtitleList;
    return s;
}

}  // namespace pelk
