#pragma once

#include <QCoroTask>
#include <exception>
#include <memory>
#include <utility>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/errors.h"

namespace toolkit {

template <class T = void>
using Task = QCoro::Task<T>;

namespace detail {
template <class T>
Task<void> guarded(Task<T> task) {
    try {
        co_await std::move(task);
    } catch (const OwnerGone&) {
        // The work's owner went with the process: nothing is left to report to.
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
[[nodiscard]] Task<T> ready(T value) {
    co_return value;
}
[[nodiscard]] inline Task<void> ready() {
    co_return;
}

}  // namespace toolkit
