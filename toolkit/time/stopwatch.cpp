/*
 * Adds finished runs into m_accumulatedUs and, on a read, the run still open since m_startedUs, so
 * repeated start and stop pairs sum up while pauses are left out.
 */
#include "toolkit/time/stopwatch.h"

#include "toolkit/time/clock.h"

namespace toolkit {

void Stopwatch::start() {
    if (!isRunning()) m_startedUs = Clock::source().monotonicUs();
}

void Stopwatch::stop() {
    if (!isRunning()) return;
    m_accumulatedUs += Clock::source().monotonicUs() - m_startedUs;
    m_startedUs = -1;
}

void Stopwatch::reset() {
    m_accumulatedUs = 0;
    if (isRunning()) m_startedUs = Clock::source().monotonicUs();
}

std::int64_t Stopwatch::elapsedMicroseconds() const {
    return m_accumulatedUs + (isRunning() ? Clock::source().monotonicUs() - m_startedUs : 0);
}

}  // namespace toolkit
