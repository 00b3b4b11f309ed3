#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "toolkit/async/completer.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/uncaught.h"

namespace toolkit {

template <class T = void>
using Task = QCoro::Task<T>;

namespace detail {
template <class T>
Task<void> guarded(Task<T> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        reportUncaught(std::current_exception());
    }
}
}  // namespace detail

// Starts work without waiting for it. A failure goes to the uncaught-error handler
// instead of vanishing with the unawaited task.
template <class T>
void detach(Task<T>&& task) {
    detail::guarded(std::move(task));
}

// Starts a callable that yields a task, keeping the callable alive until that task
// ends: a capturing lambda coroutine reads its captures from the closure, which must
// outlive every suspension, not just the call.
template <class F, class... Args>
void detachInvoke(std::shared_ptr<F> fn, Args... args) {
    detach([](std::shared_ptr<F> f, Args... a) -> Task<void> { co_await (*f)(std::move(a)...); }(
                                                   std::move(fn), std::move(args)...));
}

// A task that has already completed with a value.
template <class T>
Task<T> ready(T value) {
    co_return value;
}
inline Task<void> ready() {
    co_return;
}

// Runs the event loop until the task ends, then returns its value or rethrows its
// failure. The time limit is a guard against hangs, not a measurement.
template <class T>
T waitFor(Task<T> task, int timeoutMs = 10000) {
    struct Outcome {
        bool done = false;
        std::exception_ptr error;
        std::optional<detail::Stored<T>> value;
    };
    auto outcome = std::make_shared<Outcome>();
    [](Task<T> t, std::shared_ptr<Outcome> out) -> Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(t);
                out->value = std::monostate{};
            } else {
                out->value = co_await std::move(t);
            }
        } catch (...) {
            out->error = std::current_exception();
        }
        out->done = true;
    }(std::move(task), outcome);

    QElapsedTimer elapsed;
    elapsed.start();
    while (!outcome->done) {
        drainPosted();
        if (outcome->done) break;
        if (elapsed.elapsed() > timeoutMs) throw std::runtime_error("waitFor: the task did not end in time");
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    if (outcome->error) std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
}

// Work that can be given up on: after `cancel`, its result is ignored and `value`
// never yields it; `valueOrCancellation` yields the fallback instead.
template <class T>
class CancelableOperation {
public:
    using OnCancel = std::function<void()>;

    static CancelableOperation fromTask(Task<T> task, OnCancel onCancel = {}) {
        CancelableOperation op;
        op.m_state->onCancel = std::move(onCancel);
        run(std::move(task), op.m_state);
        return op;
    }

    void cancel() {
        auto& s = *m_state;
        if (s.canceled || s.completed) return;
        s.canceled = true;
        // Whoever waits for the value ends now, not whenever the abandoned work does
        // (which may be never); the work's own result is then ignored.
        s.result.completeError(CancelledError());
        s.cancellation.complete();
        if (s.onCancel) std::exchange(s.onCancel, {})();
    }

    bool isCanceled() const { return m_state->canceled; }
    bool isCompleted() const { return m_state->completed; }

    // The operation's value; fails with CancelledError when it was cancelled.
    Task<T> value() const { return awaitValue(m_state); }

    // The value, or `fallback` (none by default) once the operation is cancelled.
    Task<std::optional<detail::Stored<T>>> valueOrCancellation(
        std::optional<detail::Stored<T>> fallback = std::nullopt) const {
        return awaitValueOr(m_state, std::move(fallback));
    }

private:
    struct State {
        Completer<T> result;
        Completer<void> cancellation;
        bool canceled = false;
        bool completed = false;
        OnCancel onCancel;
    };

    CancelableOperation() : m_state(std::make_shared<State>()) {}

    static Task<void> run(Task<T> task, std::shared_ptr<State> s) {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                if (!s->canceled) {
                    s->completed = true;
                    s->result.complete();
                }
            } else {
                auto v = co_await std::move(task);
                if (!s->canceled) {
                    s->completed = true;
                    s->result.complete(std::move(v));
                }
            }
        } catch (...) {
            if (!s->canceled) {
                s->completed = true;
                s->result.completeError(std::current_exception());
            }
        }
        if (s->canceled) s->result.completeError(CancelledError());
    }

    static Task<T> awaitValue(std::shared_ptr<State> s) {
        if (s->canceled) throw CancelledError();
        co_return co_await s->result.future();
    }

    static Task<std::optional<detail::Stored<T>>> awaitValueOr(std::shared_ptr<State> s,
                                                               std::optional<detail::Stored<T>> fallback) {
        if (s->canceled) co_return fallback;
        auto raced = std::make_shared<Completer<bool>>();
        // Whichever ends first decides: the value, or the cancellation. The watchers hold
        // only the two futures, never the operation, so a finished operation can be freed.
        [](Task<T> result, std::shared_ptr<Completer<bool>> r) -> Task<void> {
            try {
                co_await std::move(result);
            } catch (...) {
            }
            r->complete(true);
        }(s->result.future(), raced);
        [](Task<void> cancelled, std::shared_ptr<Completer<bool>> r) -> Task<void> {
            try {
                co_await std::move(cancelled);
                r->complete(false);
            } catch (...) {
            }
        }(s->cancellation.future(), raced);
        const bool finished = co_await raced->future();
        if (!finished || s->canceled) co_return fallback;
        if constexpr (std::is_void_v<T>) {
            co_await s->result.future();
            // Spelled out: a bare monostate would fill QCoro's own empty slot of the
            // result instead of the optional, and reading the result would then fail.
            co_return std::optional<std::monostate>(std::monostate{});
        } else {
            co_return co_await s->result.future();
        }
    }

    std::shared_ptr<State> m_state;
};

}  // namespace toolkit
