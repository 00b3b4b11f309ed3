/*
 * Logs a skipped call when its name first enters the set; repeats stay silent.
 */
#include "pelk_video_paly/utils/skipped_calls.h"

#include "pelk_video_paly/utils/log_category.h"

namespace pelk {

void SkippedCalls::skipped(const char* call) {
    if (m_logged.insert(call).second)
        qCDebug(lcBridge, "no %s installed: %s skipped", m_missing.c_str(), call);
}

}  // namespace pelk
