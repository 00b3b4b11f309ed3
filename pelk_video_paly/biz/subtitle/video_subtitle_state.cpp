/*
 * Makes a copy of the subtitle slice in which the given changes replace the old values, leaving
 * the original as it was.
 */
#include "pelk_video_paly/biz/subtitle/video_subtitle_state.h"

#include "pelk_video_paly/store/copy_with.h"

namespace pelk {

VideoSubtitleState VideoSubtitleState::copyWith(const Changes& c) const {
    VideoSubtitleState s = *this;
    takeIfGiven(s.subtitleEnable, c.subtitleEnable);
    takeIfGiven(s.subtitleIndex, c.subtitleIndex);
    takeIfGiven(s.subtitleFontSize, c.subtitleFontSize);
    takeIfGiven(s.subtitleTimeOffset, c.subtitleTimeOffset);
    takeIfGiven(s.extenalSubtitlePage, c.extenalSubtitlePage);
    takeIfGiven(s.inlineSubtitleList, c.inlineSubtitleList);
    takeIfGiven(s.extenalSubtitleList, c.extenalSubtitleList);
    // aiSubtitleData is not among the changes, so the copy keeps the one it had.
    return s;
}

}  // namespace pelk
