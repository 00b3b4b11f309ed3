/*
 * Keeps the video count in one shared holder, starting at 0 and going up by one with each advance.
 */
#include "pelk_video_paly/biz/subtitle/subtitle_video_epoch.h"

#include "toolkit/core/singletons.h"

namespace pelk {

namespace {
struct EpochHolder {
    std::uint64_t epoch = 0;
};
}  // namespace

std::uint64_t subtitleVideoEpoch() {
    return toolkit::Singleton<EpochHolder>::instance().epoch;
}

void advanceSubtitleVideoEpoch() {
    ++toolkit::Singleton<EpochHolder>::instance().epoch;
}

}  // namespace pelk
