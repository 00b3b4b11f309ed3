#pragma once

#include "toolkit/json/json.h"

namespace pelk {

// Statistics of choices carried over (or not) to another video. Each sends its fixed
// entries, then the caller's, then the current video's business arguments.
struct VideoUserInheritStat {
    static void inheritResolution(const toolkit::Json& data, const toolkit::Json& bizArgs);
    static void inheritAudio(const toolkit::Json& data, const toolkit::Json& bizArgs);
    static void inheritSubtitle(const toolkit::Json& data, const toolkit::Json& bizArgs);
};

}  // namespace pelk
