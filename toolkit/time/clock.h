#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/async/task.h"
#include "toolkit/core/call_site.h"

class QObject;

namespace toolkit {

// What a running timer looks like to the clock that drives it.
class TimerState {
public:
    virtual ~TimerState() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
    int tick = 0;  // how many times it has fired
};

// Where a timer was started, so that one left running can be named.
std::string describeOrigin(const CallSite& where);

// Where "now" and timers come from: the system in production, a fake clock in tests.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual std::int64_t nowMs() const = 0;
    // Microseconds on a clock that never goes back, from an arbitrary origin.
    virtual std::int64_t monotonicUs() const = 0;
    virtual std::shared_ptr<TimerState> startTimer(std::int64_t delayMs, bool periodic,
                                                   std::function<void()> callback, const CallSite& where) = 0;
};

// The current time source.
class Clock {
public:
    // Epoch milliseconds.
    static std::int64_t nowMs();
    static TimeSource& source();
    // Installs another source (nullptr restores the system one); returns the previous.
    static TimeSource* install(TimeSource* source);
};

// A handle on a one-shot or periodic timer. Dropping the handle does not stop the
// timer: give it a context object (the timer stops when the object is destroyed, as
// a Qt connection would), or hold it in a ScopedTimer.
class Timer {
public:
    Timer() = default;

    static Timer singleShot(std::int64_t delayMs, std::function<void()> callback,
                            CallSite where = CallSite::current());
    static Timer periodic(std::int64_t intervalMs, std::function<void()> callback,
                          CallSite where = CallSite::current());
    // The callback never runs once `context` is destroyed, and the timer is then
    // cancelled: a widget can hand over a callback that uses `this`.
    static Timer singleShot(std::int64_t delayMs, const QObject* context, std::function<void()> callback,
                            CallSite where = CallSite::current());
    static Timer periodic(std::int64_t intervalMs, const QObject* context, std::function<void()> callback,
                          CallSite where = CallSite::current());

    void cancel();
    bool isActive() const;
    int tick() const;

private:
    explicit Timer(std::shared_ptr<TimerState> state) : m_state(std::move(state)) {}
    static Timer start(std::int64_t delayMs, bool periodic, const QObject* context,
                       std::function<void()> callback, const CallSite& where);
    std::shared_ptr<TimerState> m_state;
};

// A timer that is cancelled when its holder goes away.
class ScopedTimer {
public:
    ScopedTimer() = default;
    ScopedTimer(Timer timer) : m_timer(std::move(timer)) {}  // NOLINT: implicit on purpose
    ScopedTimer(ScopedTimer&& other) noexcept : m_timer(std::exchange(other.m_timer, {})) {}
    ScopedTimer& operator=(ScopedTimer&& other) noexcept {
        if (this != &other) {
            m_timer.cancel();
            m_timer = std::exchange(other.m_timer, {});
        }
        return *this;
    }
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;
    ~ScopedTimer() { m_timer.cancel(); }

    void cancel() { m_timer.cancel(); }
    bool isActive() const { return m_timer.isActive(); }
    int tick() const { return m_timer.tick(); }

private:
    Timer m_timer;
};

// Completes after `ms` milliseconds of the current clock.
[[nodiscard]] Task<void> delay(std::int64_t ms, CallSite where = CallSite::current());

// How long the next arming of a system timer may be: Qt timers take an int of
// milliseconds, so a longer wait is made of several armings towards one deadline.
int nextSystemArming(std::int64_t remainingMs);

}  // namespace toolkit
