#include "toolkit/time/fake_clock.h"

#include <algorithm>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/uncaught.h"

namespace toolkit {

struct FakeClock::Entry : TimerState {
    FakeClock* clock = nullptr;
    bool periodic = false;
    bool active = true;
    std::int64_t interval = 0;
    std::pair<std::int64_t, std::uint64_t> key{};
    std::function<void()> callback;
    std::string origin;

    void cancel() override {
        if (!active) return;
        active = false;
        if (clock) clock->unschedule(this);
        callback = nullptr;
    }
    bool isActive() const override { return active; }
};

FakeClock::FakeClock(std::int64_t startMs) : m_now(startMs), m_start(startMs) {
    m_previous = Clock::install(this);
}

FakeClock::~FakeClock() {
    for (auto& [key, entry] : m_queue) {
        entry->clock = nullptr;
        entry->active = false;
        entry->callback = nullptr;
    }
    // Dropping the callbacks fails whatever still waits on them (see Completer).
    auto queue = std::move(m_queue);
    m_queue.clear();
    queue.clear();
    Clock::install(m_previous);
}

std::shared_ptr<TimerState> FakeClock::startTimer(std::int64_t delayMs, bool periodic,
                                                  std::function<void()> callback, const CallSite& where) {
    auto entry = std::make_shared<Entry>();
    entry->origin = describeOrigin(where);
    entry->clock = this;
    entry->periodic = periodic;
    entry->interval = std::max<std::int64_t>(0, delayMs);
    entry->callback = std::move(callback);
    schedule(entry, m_now + entry->interval);
    return entry;
}

void FakeClock::schedule(const std::shared_ptr<Entry>& entry, std::int64_t deadline) {
    entry->key = {deadline, m_seq++};
    m_queue.emplace(entry->key, entry);
}

void FakeClock::unschedule(Entry* entry) {
    m_queue.erase(entry->key);
}

void FakeClock::advanceUs(std::int64_t us) {
    const std::int64_t total = m_subMs + std::max<std::int64_t>(0, us);
    m_subMs = total % 1000;
    advance(total / 1000);
}

void FakeClock::advance(std::int64_t ms) {
    ++m_advancing;
    struct Leave {
        int& depth;
        ~Leave() {
            // Deferred deletes wait for the outermost advance: a callback that advances
            // the clock itself may still be using an object someone asked to delete.
            if (--depth == 0) runDeferredDeletes();
        }
    } leave{m_advancing};
    const std::int64_t target = m_now + std::max<std::int64_t>(0, ms);
    drainPosted();
    while (!m_queue.empty()) {
        auto it = m_queue.begin();
        if (it->first.first > target) break;
        auto entry = it->second;
        m_queue.erase(it);
        m_now = std::max(m_now, entry->key.first);
        ++entry->tick;
        if (entry->periodic) {
            // A zero interval would fire forever within one instant.
            schedule(entry, m_now + std::max<std::int64_t>(1, entry->interval));
        }
        auto callback = entry->callback;
        if (!entry->periodic) {
            entry->active = false;
            entry->callback = nullptr;
        }
        // As with a real timer, a failing callback is reported and time goes on.
        try {
            if (callback) callback();
        } catch (...) {
            reportUncaught(std::current_exception());
        }
        drainPosted();
        // Back in the loop between two timers, as production would be.
        if (m_advancing == 1) runDeferredDeletes();
    }
    // A callback may have advanced the clock itself, past this call's target: time
    // never goes back.
    m_now = std::max(m_now, target);
    drainPosted();
}

void FakeClock::flush() {
    drainPosted();
    if (m_advancing == 0) runDeferredDeletes();
}

std::size_t FakeClock::pendingTimers() const {
    return m_queue.size();
}

std::vector<std::string> FakeClock::pendingTimerOrigins() const {
    std::vector<std::string> out;
    for (const auto& [key, entry] : m_queue) {
        out.push_back((entry->periodic ? "periodic timer started at " : "timer started at ") + entry->origin +
                      ", due in " + std::to_string(key.first - m_now) + " ms");
    }
    return out;
}

}  // namespace toolkit
