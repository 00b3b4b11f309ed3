#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/time/clock.h"

namespace toolkit {

// A clock that moves only when told to. While it exists it is the current clock.
class FakeClock : public TimeSource {
public:
    explicit FakeClock(std::int64_t startMs = 1'750'000'000'000);
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::int64_t nowMs() const override { return m_now; }
    std::int64_t monotonicUs() const override { return (m_now - m_start) * 1000 + m_subMs; }
    std::shared_ptr<TimerState> startTimer(std::int64_t delayMs, bool periodic,
                                           std::function<void()> callback, const CallSite& where) override;

    // Moves time forward, firing every timer that falls due on the way in deadline
    // order (equal deadlines in the order they were scheduled), and running posted
    // work after each firing so that resumed coroutines progress. When the outermost
    // advance ends, objects' pending deleteLater run, as they would once control
    // returns to a real event loop.
    void advance(std::int64_t ms);
    // Moves time forward by microseconds: whole milliseconds go through advance(), the
    // rest only moves the monotonic clock until it adds up to one.
    void advanceUs(std::int64_t us);
    // Runs posted work without moving time.
    void flush();
    std::size_t pendingTimers() const;
    // Where each pending timer was started and when it is due, soonest first.
    std::vector<std::string> pendingTimerOrigins() const;

private:
    struct Entry;
    friend struct FakeTimerState;
    void schedule(const std::shared_ptr<Entry>& entry, std::int64_t deadline);
    void unschedule(Entry* entry);

    std::int64_t m_now;
    std::int64_t m_start;
    std::int64_t m_subMs = 0;  // microseconds past m_now, below one millisecond
    std::uint64_t m_seq = 0;
    std::map<std::pair<std::int64_t, std::uint64_t>, std::shared_ptr<Entry>> m_queue;
    TimeSource* m_previous = nullptr;
    int m_advancing = 0;
};

}  // namespace toolkit
