/*
 * Drives ready work until a caller's predicate holds, or throws. With a fake clock as the time
 * source it makes one settling pass and fails at once if the predicate is still false; otherwise
 * it loops over Qt's events until a real deadline passes.
 */
#include "tests/support/wait_for.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <stdexcept>

#include "toolkit/async/event_loop.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/fake_clock.h"

namespace testenv::detail {

void settleOnFakeClock(const std::function<bool()>& done) {
    auto* fake = dynamic_cast<toolkit::FakeClock*>(&toolkit::Clock::source());
    if (fake == nullptr) return settleOnRealEvents(done, 10000);
    // Posted work is drained on both sides of Qt's events, since an event handler may post more.
    toolkit::drainPosted();
    QCoreApplication::processEvents();
    toolkit::drainPosted();
    if (done()) return;
    std::string message = "waitFor: the task cannot end without time passing: advance the clock";
    const auto pending = fake->pendingTimerOrigins();
    if (pending.empty()) {
        message += " (no timer is pending either: the task waits on something that never comes)";
    } else {
        message += "; pending timers:";
        for (const auto& origin : pending) message += "\n  " + origin;
    }
    throw std::runtime_error(message);
}

void settleOnRealEvents(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    toolkit::drainPosted();
    while (!done()) {
        if (deadline.hasExpired())
            throw std::runtime_error("waitForIo: the task did not end within " + std::to_string(timeoutMs) +
                                     " ms of real time");
        // The deadline can pass after the check above, so the wait is kept to at least 1 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        toolkit::drainPosted();
    }
}

}  // namespace testenv::detail
