/*
 * Rounds through snprintf, so 12.3456 with 2 decimals becomes "12.35".
 */
#include "pelk_video_paly/report/fixed_decimals.h"

#include <cstdio>

namespace pelk {

std::string toStringAsFixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

}  // namespace pelk
