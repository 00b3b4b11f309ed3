#pragma once

#include <QCoroTask>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/pending_waits.h"
#include "toolkit/core/errors.h"

namespace toolkit {

namespace detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct CompleterState final : PendingWait {
    std::optional<Stored<T>> value;
    std::exception_ptr error;
    bool done = false;
    std::vector<std::coroutine_handle<>> waiters;

    CompleterState() = default;
    ~CompleterState() override {
        if (!waiters.empty()) removePendingWait(this);
    }

    void addWaiter(std::coroutine_handle<> h) {
        if (waiters.empty()) addPendingWait(this);
        waiters.push_back(h);
    }

    void settle() {
        done = true;
        if (!waiters.empty()) removePendingWait(this);
        auto ready = std::move(waiters);
        waiters.clear();
        for (auto h : ready) post([h] { h.resume(); });
    }

    void endAsOwnerGone() override {
        if (done) return;
        error = std::make_exception_ptr(OwnerGone());
        settle();
    }
};

// Not an aggregate, and owning nothing, on purpose: g++ 12 destroys the temporary of
// `co_await Aggregate{...}` twice, which for an owning member means a reference count
// dropped twice and the state freed under its waiters. The waiting frame keeps the
// state alive.
template <class T>
class CompleterAwaiter {
public:
    explicit CompleterAwaiter(CompleterState<T>* state) : m_state(state) {}
    bool await_ready() const noexcept { return m_state->done; }
    void await_suspend(std::coroutine_handle<> h) { m_state->addWaiter(h); }
    void await_resume() const noexcept {}

private:
    CompleterState<T>* m_state;
};

// Held only by the completing side. When the last completer goes away unfinished,
// nothing can complete the operation any more: fail it, so that whoever waits ends
// (and frees its coroutine frame) instead of hanging forever. While the process ends
// (see isEnding) the failure is OwnerGone, which no feature's handler takes.
template <class T>
struct CompleterOwner {
    std::shared_ptr<CompleterState<T>> state = std::make_shared<CompleterState<T>>();
    CompleterOwner() = default;
    CompleterOwner(const CompleterOwner&) = delete;
    CompleterOwner& operator=(const CompleterOwner&) = delete;
    ~CompleterOwner() {
        if (state->done) return;
        // At exit the owner goes with the process: nothing that waited may go on.
        state->error =
            isEnding() ? std::make_exception_ptr(OwnerGone()) : std::make_exception_ptr(CancelledError());
        state->settle();
    }
};

}  // namespace detail

// Completes an operation from a callback: the awaiting side resumes on the event loop.
template <class T>
class Completer {
public:
    Completer() : m_owner(std::make_shared<detail::CompleterOwner<T>>()), m_state(m_owner->state) {}

    template <class U = T>
    requires(!std::is_void_v<U>) void complete(U value) {
        if (m_state->done) return;
        m_state->value = std::move(value);
        m_state->settle();
    }

    template <class U = T>
    requires std::is_void_v<U>
    void complete() {
        if (m_state->done) return;
        m_state->value = std::monostate{};
        m_state->settle();
    }

    void completeError(std::exception_ptr error) {
        if (m_state->done) return;
        m_state->error = std::move(error);
        m_state->settle();
    }

    template <class E>
    void completeError(E error) {
        completeError(std::make_exception_ptr(std::move(error)));
    }

    bool isCompleted() const { return m_state->done; }

    [[nodiscard]] QCoro::Task<T> future() const { return wait(m_state); }

private:
    static QCoro::Task<T> wait(std::shared_ptr<detail::CompleterState<T>> state) {
        co_await detail::CompleterAwaiter<T>(state.get());
        if (state->error) std::rethrow_exception(state->error);
        // A copy: QCoro's Task moves from an lvalue given to co_return, which would
        // leave the next waiter a moved-from value.
        if constexpr (!std::is_void_v<T>) co_return T(*state->value);
    }

    std::shared_ptr<detail::CompleterOwner<T>> m_owner;
    std::shared_ptr<detail::CompleterState<T>> m_state;
};

}  // namespace toolkit
