#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "toolkit/async/completer.h"
#include "toolkit/async/task.h"
#include "toolkit/core/errors.h"

namespace toolkit {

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
    [[nodiscard]] Task<T> value() const { return awaitValue(m_state); }

    // The value, or `fallback` (none by default) once the operation is cancelled.
    [[nodiscard]] Task<std::optional<detail::Stored<T>>> valueOrCancellation(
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

    [[nodiscard]] static Task<T> awaitValue(std::shared_ptr<State> s) {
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
