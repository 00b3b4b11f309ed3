/*
 * Picks the second at which a video resumes from the play reply's last position and the first
 * duration found in its video list.
 */
#include "pelk_video_paly/store/effects/resume_position.h"

#include <cmath>

namespace pelk {
namespace {

std::int64_t resumeWholeSeconds(const Number& number) {
    if (const auto* whole = std::get_if<std::int64_t>(&number)) return *whole;
    const double real = std::get<double>(number);
    // A duration past any real video only has to compare as long.
    if (!std::isfinite(real) || std::fabs(real) > 1e15) return real < 0 ? 0 : 1'000'000'000'000'000;
    return static_cast<std::int64_t>(real);
}

}  // namespace

std::int64_t updateLastPlayInfo(const ClarityData& reply) {
    if (!reply.data) return 0;
    const std::int64_t last = reply.data->lastPlayInfo.time;
    std::int64_t duration = 0;
    if (reply.data->videoList) {
        for (const auto& entry : *reply.data->videoList) {
            if (entry.videoInfo && entry.videoInfo->duration) {
                duration = resumeWholeSeconds(*entry.videoInfo->duration);
                break;
            }
        }
    }
    // A missing duration stays 0 and ends here too, so the video starts from the beginning.
    if (duration < 60) return 0;
    std::int64_t threshold = 60;
    if (duration <= 500) {
        threshold = 5;
    } else if (duration <= 1000) {
        threshold = 10;
    } else if (duration <= 3600) {
        threshold = 30;
    }
    // At 1800 s the margin is 30: position 1770 is kept, 1771 gives 0. A position past the end
    // makes the difference negative and also gives 0.
    return duration - last >= threshold ? last : 0;
}

}  // namespace pelk
