#include "toolkit/time/clock.h"

#include <QDateTime>
#include <QTimer>
#include <unordered_set>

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

class SystemTimerState : public TimerState, public std::enable_shared_from_this<SystemTimerState> {
public:
    SystemTimerState(bool periodic, std::function<void()> callback)
        : m_periodic(periodic), m_callback(std::move(callback)) {}

    ~SystemTimerState() override {
        if (m_timer) m_timer->deleteLater();
    }

    void start(std::int64_t delayMs) {
        m_timer = new QTimer();
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setSingleShot(!m_periodic);
        std::weak_ptr<SystemTimerState> weak = shared_from_this();
        QObject::connect(m_timer, &QTimer::timeout, [weak] {
            if (auto self = weak.lock()) self->fire();
        });
        m_timer->start(static_cast<int>(std::max<std::int64_t>(0, delayMs)));
        m_active = true;
    }

    void cancel() override {
        if (!m_active) return;
        m_active = false;
        m_timer->stop();
        m_callback = nullptr;
        auto keep = shared_from_this();
        activeTimers().erase(keep);
    }

    bool isActive() const override { return m_active; }

private:
    void fire() {
        if (!m_active) return;
        auto keep = shared_from_this();
        ++tick;
        if (!m_periodic) {
            m_active = false;
            activeTimers().erase(keep);
        }
        auto callback = m_callback;
        if (!m_periodic) m_callback = nullptr;
        // Qt's event loop cannot carry an exception out of a timeout.
        try {
            if (callback) callback();
        } catch (...) {
            reportUncaught(std::current_exception());
        }
    }

    bool m_periodic;
    bool m_active = false;
    std::function<void()> m_callback;
    QTimer* m_timer = nullptr;
};

class SystemTimeSource : public TimeSource {
public:
    std::int64_t nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }

    std::shared_ptr<TimerState> startTimer(std::int64_t delayMs, bool periodic,
                                           std::function<void()> callback) override {
        auto state = std::make_shared<SystemTimerState>(periodic, std::move(callback));
        activeTimers().insert(state);
        state->start(delayMs);
        return state;
    }
};

SystemTimeSource& systemSource() {
    static SystemTimeSource s;
    return s;
}

TimeSource*& current() {
    static TimeSource* s = nullptr;
    return s;
}
}  // namespace

std::int64_t Clock::nowMs() {
    return source().nowMs();
}

TimeSource& Clock::source() {
    return current() ? *current() : systemSource();
}

TimeSource* Clock::install(TimeSource* source) {
    return std::exchange(current(), source);
}

Timer Timer::singleShot(std::int64_t delayMs, std::function<void()> callback) {
    return Timer(Clock::source().startTimer(delayMs, false, std::move(callback)));
}

Timer Timer::periodic(std::int64_t intervalMs, std::function<void()> callback) {
    return Timer(Clock::source().startTimer(intervalMs, true, std::move(callback)));
}

void Timer::cancel() {
    if (m_state) m_state->cancel();
}

bool Timer::isActive() const {
    return m_state && m_state->isActive();
}

int Timer::tick() const {
    return m_state ? m_state->tick : 0;
}

Task<void> delay(std::int64_t ms) {
    // Not a coroutine on purpose: only the timer may hold the completer. Were it held by
    // the waiting frame too, a timer dropped unfired (its clock gone) could never fail
    // the wait, and the frame would never end.
    Completer<void> done;
    Timer::singleShot(ms, [done]() mutable { done.complete(); });
    return done.future();
}

}  // namespace toolkit
