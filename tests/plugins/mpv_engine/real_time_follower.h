#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <functional>

#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"

namespace testenv {

// Real libmpv plays at wall-clock pace while the views' timers run on the fake
// clock: this keeps the fake clock level with real time while a test waits, so
// fades, auto-hides and moving overlays keep step with the picture.
class RealTimeFollower {
public:
    static constexpr int kGuardMs = 30000;

    RealTimeFollower() { m_realTime.start(); }

    void runUntil(const std::function<bool()>& done) {
        QDeadlineTimer guard(kGuardMs);
        while (!done()) {
            ASSERT_FALSE(guard.hasExpired()) << "never came";
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            toolkit::drainPosted();
            followRealTime();
        }
    }
    // Moves the fake clock up to the real time gone by.
    void followRealTime() {
        const auto now = m_realTime.elapsed();
        if (now > m_followedMs) {
            clock().advance(now - m_followedMs);
            m_followedMs = now;
        }
    }
    void runFor(qint64 ms) {
        const auto until = m_realTime.elapsed() + ms;
        runUntil([&] { return m_realTime.elapsed() >= until; });
    }
    qint64 elapsed() const { return m_realTime.elapsed(); }

private:
    QElapsedTimer m_realTime;
    qint64 m_followedMs = 0;
};

}  // namespace testenv
