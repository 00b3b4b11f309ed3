/*
 * Writes seconds as clock text by splitting off each part and padding it with zeros.
 */
#include "pelk_video_paly/utils/time_util.h"

namespace pelk {
namespace {

std::string pad2(std::int64_t n) {
    std::string s = std::to_string(n);
    if (s.size() < 2) s.insert(s.begin(), 2 - s.size(), '0');
    return s;
}

// The remainder in 0..b-1, also for a negative a.
std::int64_t floorMod(std::int64_t a, std::int64_t b) {
    return ((a % b) + b) % b;
}

}  // namespace

std::string hms(std::int64_t seconds) {
    // 3725 seconds give 1 hour, 62 minutes reduced to 2, and 5 seconds: "01:02:05"; 59 give
    // "00:59".
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = floorMod(seconds / 60, 60);
    const std::int64_t secs = floorMod(seconds, 60);
    if (hours < 1) return pad2(minutes) + ":" + pad2(secs);
    return pad2(hours) + ":" + pad2(minutes) + ":" + pad2(secs);
}

}  // namespace pelk
