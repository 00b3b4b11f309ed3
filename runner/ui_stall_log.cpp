/*
 * Keeps the time of the previous tick of a repeating timer and reports the gap when the next one
 * comes too late.
 */
#include "runner/ui_stall_log.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "toolkit/time/clock.h"

namespace runner {

void logUiStallsFromEnvironment() {
    bool given = false;
    const auto thresholdMs = qEnvironmentVariableIntValue("PELK_UI_STALL_LOG_MS", &given);
    if (!given || thresholdMs <= 0) return;
    auto lastTick = std::make_shared<std::int64_t>(toolkit::Clock::nowMs());
    toolkit::Timer::periodic(1, QCoreApplication::instance(), [lastTick, thresholdMs] {
        const auto now = toolkit::Clock::nowMs();
        // With a threshold of 50, a tick 50 ms after the last stays silent and one at 51 is
        // reported.
        if (const auto gap = now - *lastTick; gap > thresholdMs) {
            std::fprintf(stderr, "pelk_player: UI thread stalled %lld ms\n", static_cast<long long>(gap));
            std::fflush(stderr);
        }
        *lastTick = now;
    });
}

}  // namespace runner
