/*
 * Gathers frame timings and hands them to the registered callbacks in batches; no timer runs, so a
 * due batch waits for the next reported frame.
 */
#include "high_available/binding/frame_timings.h"

#include "toolkit/core/singletons.h"
#include "toolkit/time/clock.h"

namespace ha {

FrameTimings& FrameTimings::instance() {
    return toolkit::Singleton<FrameTimings>::instance();
}

int FrameTimings::addTimingsCallback(Callback callback) {
    const int id = ++m_nextId;
    m_callbacks.emplace(id, std::move(callback));
    return id;
}

void FrameTimings::removeTimingsCallback(int id) {
    m_callbacks.erase(id);
}

void FrameTimings::report(FrameTiming timing) {
    const std::int64_t now = toolkit::Clock::nowMs();
    if (m_batchStartMs < 0) m_batchStartMs = now;
    m_batch.push_back(timing);
    // With a first frame at 5000 ms, one at 5999 is only stored; one at 6000 delivers all three.
    if (now - m_batchStartMs < kBatchIntervalMs) return;
    const auto batch = std::exchange(m_batch, {});
    m_batchStartMs = now;
    // A callback may remove itself.
    const auto callbacks = m_callbacks;
    for (const auto& [id, callback] : callbacks) callback(batch);
}

}  // namespace ha
