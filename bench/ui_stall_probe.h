#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

#include "toolkit/time/clock.h"

namespace bench {

// How long the UI thread was kept from running a 1 ms timer: every stall of work on
// the UI thread shows as a long gap between two ticks.
class UiStallProbe {
public:
    UiStallProbe() { resume(); }

    // The probe wakes the UI thread a thousand times a second: a measurement of the
    // process's own cost stops it meanwhile.
    void stop() { m_timer.cancel(); }
    // Goes on after stop(); the time stopped counts as no gap.
    void resume() {
        m_sinceTick.start();
        m_timer = toolkit::Timer::periodic(1, [this] {
            m_gapsMs.push_back(static_cast<double>(m_sinceTick.nsecsElapsed()) / 1e6);
            m_sinceTick.restart();
        });
    }
    // Forgets the gaps so far: what comes after is measured on its own.
    void restart() { m_gapsMs.clear(); }

    // The gap at quantile q (0..1) of all gaps so far; 1 is the longest.
    double gapMs(double q) const {
        if (m_gapsMs.empty()) return 0.0;
        auto gaps = m_gapsMs;
        std::sort(gaps.begin(), gaps.end());
        return gaps[static_cast<std::size_t>(q * static_cast<double>(gaps.size() - 1))];
    }

private:
    toolkit::Timer m_timer;
    QElapsedTimer m_sinceTick;
    std::vector<double> m_gapsMs;
};

}  // namespace bench
