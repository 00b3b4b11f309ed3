#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "toolkit/async/task.h"

namespace toolkit {

// What a running timer looks like to the clock that drives it.
class TimerState {
public:
    virtual ~TimerState() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
    int tick = 0;  // how many times it has fired
};

// Where "now" and timers come from: the system in production, a fake clock in tests.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual std::int64_t nowMs() const = 0;
    virtual std::shared_ptr<TimerState> startTimer(std::int64_t delayMs, bool periodic,
                                                   std::function<void()> callback) = 0;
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

// A handle on a one-shot or periodic timer. Dropping the handle does not stop the timer.
class Timer {
public:
    Timer() = default;

    static Timer singleShot(std::int64_t delayMs, std::function<void()> callback);
    static Timer periodic(std::int64_t intervalMs, std::function<void()> callback);

    void cancel();
    bool isActive() const;
    int tick() const;

private:
    explicit Timer(std::shared_ptr<TimerState> state) : m_state(std::move(state)) {}
    std::shared_ptr<TimerState> m_state;
};

// Completes after `ms` milliseconds of the current clock.
Task<void> delay(std::int64_t ms);

}  // namespace toolkit
