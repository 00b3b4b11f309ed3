/*
 * Builds the log text of a record from arg1, d and the event kind; c is left out.
 */
#include "pelk_video_paly/stat/stat.h"

namespace pelk {

std::string Stat::toString() const {
    const char* kind = eventId == EventId::click      ? "click"
                       : eventId == EventId::exposure ? "exposure"
                                                      : "custom19999";
    return "Stat(" + arg1 + ", " + d + ", " + kind + ")";
}

}  // namespace pelk
