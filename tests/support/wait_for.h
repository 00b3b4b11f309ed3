#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "tests/support/probe.h"
#include "toolkit/async/task.h"

namespace testenv {

namespace detail {
// Runs what is ready; throws when the task cannot end without the fake clock moving.
void settleOnFakeClock(const std::function<bool()>& done);
// Runs Qt's loop, sleeping in it until events come, up to the time limit.
void settleOnRealEvents(const std::function<bool()>& done, int timeoutMs);

template <class T>
T resultOf(probe::Outcome<T>& outcome) {
    if (outcome.error) std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome.value);
}
}  // namespace detail

// Runs posted work until the task ends, then returns its value or rethrows its
// failure. Time does not move: a task that waits on the fake clock fails at once
// with a message that says to advance it (and which timers are pending), instead
// of hanging until some guard runs out.
template <class T>
T waitFor(toolkit::Task<T> task) {
    auto outcome = probe::observe(std::move(task));
    detail::settleOnFakeClock([&] { return outcome->done; });
    return detail::resultOf(*outcome);
}

// For work that waits on the real world (loopback sockets, child processes): runs
// Qt's event loop, asleep between events, until the task ends or `timeoutMs` of real
// time pass. The limit is a guard against hangs, not a measurement.
template <class T>
T waitForIo(toolkit::Task<T> task, int timeoutMs = 10000) {
    auto outcome = probe::observe(std::move(task));
    detail::settleOnRealEvents([&] { return outcome->done; }, timeoutMs);
    return detail::resultOf(*outcome);
}

}  // namespace testenv
