/*
 * Runs one-shot and periodic timers on the current time source, which is the system's unless
 * another was installed. Timer's factories all meet in Timer::start, which asks the source for a
 * timer and, when given a context object, ties it to that object's lifetime. The system source
 * drives each timer with a QTimer armed by hand towards a wall-clock deadline, and a global set
 * owns it until it ends. delay builds an awaitable wait on the same path, so it follows an
 * installed clock too. Timers must be started on the UI thread.
 */
#include "toolkit/time/clock.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <climits>
#include <unordered_set>

#include "toolkit/async/completer.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/uncaught.h"

namespace toolkit {
namespace {

class SystemTimerState;

// A timer keeps running when its handle is dropped, so the system source holds
// every active timer until it fires for the last time or is cancelled.
std::unordered_set<std::shared_ptr<SystemTimerState>>& activeTimers() {
    static std::unordered_set<std::shared_ptr<SystemTimerState>> set;
    return set;
}

// Must be owned by a shared_ptr before start is called, since start, cancel and onTimeout use
// shared_from_this.
class SystemTimerState : public TimerState, public std::enable_shared_from_this<SystemTimerState> {
public:
    SystemTimerState(std::int64_t intervalMs, bool periodic, std::function<void()> callback)
        : m_interval(std::max<std::int64_t>(0, intervalMs)),
          m_periodic(periodic),
          m_callback(std::move(callback)) {}

    ~SystemTimerState() override {
        // The last reference can go while the QTimer is still emitting its timeout, so it is
        // deleted later, from the event loop.
        if (m_timer) m_timer->deleteLater();
    }

    void start() {
        m_timer = new QTimer();
        m_timer->setTimerType(Qt::PreciseTimer);
        // Periodic timers are single-shot too: every arming is computed anew, which lets a long
        // wait be split.
        m_timer->setSingleShot(true);
        // A strong reference here would make a cycle, the state keeping the QTimer and its
        // connection keeping the state.
        std::weak_ptr<SystemTimerState> weak = shared_from_this();
        QObject::connect(m_timer, &QTimer::timeout, [weak] {
            if (auto self = weak.lock()) self->onTimeout();
        });
        m_active = true;
        armUntil(QDateTime::currentMSecsSinceEpoch() + m_interval);
    }

    void cancel() override {
        requireUiThread("Timer::cancel");
        // Makes a second cancel, or one after a one-shot has fired, do nothing.
        if (!m_active) return;
        m_active = false;
        m_timer->stop();
        m_callback = nullptr;
        // The set may hold the last other reference; this one keeps the object alive until the
        // method returns.
        auto keep = shared_from_this();
        activeTimers().erase(keep);
    }

    bool isActive() const override { return m_active; }

private:
    void armUntil(std::int64_t deadline) {
        m_deadline = deadline;
        m_timer->start(nextSystemArming(deadline - QDateTime::currentMSecsSinceEpoch()));
    }

    void onTimeout() {
        if (!m_active) return;
        // A wait longer than one arming is not due yet: arm again towards the deadline.
        if (m_deadline > QDateTime::currentMSecsSinceEpoch()) {
            armUntil(m_deadline);
            return;
        }
        auto keep = shared_from_this();
        // Counted before the callback runs, so a callback that reads the tick sees its own firing
        // included.
        ++tick;
        if (m_periodic) {
            // The next deadline counts from now, not from the last one: with an interval of 100, a
            // firing due at 100 that comes at 130 is followed by one at 230, and missed firings
            // are not made up. Arming before the callback lets the callback cancel the timer.
            armUntil(QDateTime::currentMSecsSinceEpoch() + m_interval);
        } else {
            m_active = false;
            activeTimers().erase(keep);
        }
        // A callback may cancel its own timer, which clears m_callback; the copy keeps the running
        // function and its captures alive.
        auto callback = m_callback;
        if (!m_periodic) m_callback = nullptr;
        // Qt's event loop cannot carry an exception out of a timeout.
        try {
            if (callback) callback();
        } catch (...) {
            reportUncaught(std::current_exception());
        }
    }

    std::int64_t m_interval;
    bool m_periodic;
    bool m_active = false;
    std::int64_t m_deadline = 0;
    std::function<void()> m_callback;
    QTimer* m_timer = nullptr;
};

class SystemTimeSource : public TimeSource {
public:
    std::int64_t nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    std::int64_t monotonicUs() const override {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }

    std::shared_ptr<TimerState> startTimer(std::int64_t delayMs, bool periodic,
                                           std::function<void()> callback, const CallSite&) override {
        auto state = std::make_shared<SystemTimerState>(delayMs, periodic, std::move(callback));
        activeTimers().insert(state);
        state->start();
        return state;
    }
};

SystemTimeSource& systemSource() {
    static SystemTimeSource s;
    return s;
}

// Null stands for the system source. The pointer is not owned, so an installed source must outlive
// its use here.
TimeSource*& current() {
    static TimeSource* s = nullptr;
    return s;
}

// A timer tied to a QObject: it stops when the object is destroyed.
class ContextTimerState : public TimerState {
public:
    // Shared by the handle and the timer's callback. It exists before the inner timer because the
    // callback captures it; the connection is filled in afterwards.
    struct Link {
        QMetaObject::Connection onDestroyed;
        int ticks = 0;
    };

    ContextTimerState(std::shared_ptr<TimerState> inner, std::shared_ptr<Link> link)
        : m_inner(std::move(inner)), m_link(std::move(link)) {}

    void cancel() override {
        // Without this the connection would stay on the context object after the timer has ended.
        QObject::disconnect(m_link->onDestroyed);
        m_inner->cancel();
    }
    bool isActive() const override { return m_inner->isActive(); }
    int ticks() const { return m_link->ticks; }

private:
    std::shared_ptr<TimerState> m_inner;
    std::shared_ptr<Link> m_link;
};

}  // namespace

std::string describeOrigin(const CallSite& where) {
    return std::string(where.file) + ":" + std::to_string(where.line) + " (" + where.function + ")";
}

// A wait of 3,000,000,000 ms is first armed for INT_MAX, 2,147,483,647; at that timeout
// 852,516,353 remain and are armed next. A deadline already past gives 0, which fires as soon as
// the event loop can.
int nextSystemArming(std::int64_t remainingMs) {
    return static_cast<int>(std::clamp<std::int64_t>(remainingMs, 0, INT_MAX));
}

std::int64_t Clock::nowMs() {
    return source().nowMs();
}

TimeSource& Clock::source() {
    return current() ? *current() : systemSource();
}

// Handing the returned pointer back to install restores the earlier source, null included. Timers
// already started stay with the source that made them.
TimeSource* Clock::install(TimeSource* source) {
    return std::exchange(current(), source);
}

Timer Timer::start(std::int64_t delayMs, bool periodic, const QObject* context,
                   std::function<void()> callback, const CallSite& where) {
    requireUiThread("Timer");
    if (context == nullptr)
        return Timer(Clock::source().startTimer(delayMs, periodic, std::move(callback), where));

    auto link = std::make_shared<ContextTimerState::Link>();
    QPointer<const QObject> guard(context);
    auto inner = Clock::source().startTimer(
        delayMs, periodic,
        [guard, link, periodic, cb = std::move(callback)] {
            if (!guard) return;
            ++link->ticks;
            // A one-shot is finished with its context here; otherwise a long-lived object would
            // gather one connection for each timer.
            if (!periodic) QObject::disconnect(link->onDestroyed);
            cb();
        },
        where);
    // Weak, so that the context's connection does not keep a finished timer alive.
    std::weak_ptr<TimerState> weakInner = inner;
    link->onDestroyed = QObject::connect(context, &QObject::destroyed, [weakInner] {
        if (auto t = weakInner.lock()) t->cancel();
    });
    return Timer(std::make_shared<ContextTimerState>(std::move(inner), std::move(link)));
}

Timer Timer::singleShot(std::int64_t delayMs, std::function<void()> callback, CallSite where) {
    return start(delayMs, false, nullptr, std::move(callback), where);
}

Timer Timer::periodic(std::int64_t intervalMs, std::function<void()> callback, CallSite where) {
    return start(intervalMs, true, nullptr, std::move(callback), where);
}

Timer Timer::singleShot(std::int64_t delayMs, const QObject* context, std::function<void()> callback,
                        CallSite where) {
    return start(delayMs, false, context, std::move(callback), where);
}

Timer Timer::periodic(std::int64_t intervalMs, const QObject* context, std::function<void()> callback,
                      CallSite where) {
    return start(intervalMs, true, context, std::move(callback), where);
}

void Timer::cancel() {
    if (m_state) m_state->cancel();
}

bool Timer::isActive() const {
    return m_state && m_state->isActive();
}

int Timer::tick() const {
    if (!m_state) return 0;
    // The wrapper's inherited tick is not advanced; its firings are counted in the link.
    if (const auto* scoped = dynamic_cast<const ContextTimerState*>(m_state.get())) return scoped->ticks();
    return m_state->tick;
}

Task<void> delay(std::int64_t ms, CallSite where) {
    // Not a coroutine on purpose: only the timer may hold the completer. Were it held by
    // the waiting frame too, a timer dropped unfired (its clock gone) could never fail
    // the wait, and the frame would never end.
    Completer<void> done;
    // The handle is dropped at once, which leaves the timer running.
    Timer::singleShot(
        ms, [done]() mutable { done.complete(); }, where);
    return done.future();
}

}  // namespace toolkit
