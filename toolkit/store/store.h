#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "toolkit/async/broadcast.h"
#include "toolkit/async/task.h"
#include "toolkit/store/action.h"

namespace toolkit {

template <class S, class Extra = std::monostate>
class Store;

// Passes an action on to the rest of the middleware chain and the reducer.
using NextDispatcher = std::function<void(const ActionRef&)>;

// A link of the middleware chain: it may look at the action, and passes it on by
// calling `next` (or stops it by not calling it). Both the action and `next` may be
// kept and used later, as long as the store lives.
template <class S, class Extra = std::monostate>
using Middleware = std::function<void(Store<S, Extra>&, const ActionRef&, NextDispatcher next)>;

// A middleware that hands every action on unchanged.
template <class S, class Extra = std::monostate>
Middleware<S, Extra> passThroughMiddleware() {
    return [](Store<S, Extra>&, const ActionRef& action, NextDispatcher next) { next(action); };
}

namespace detail {
template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<QCoro::Task<T>> : std::true_type {};

// Runs a thunk that yields a task while holding the thunk itself: a capturing lambda
// coroutine reads its captures from the closure after every suspension, and the
// caller's temporary is gone by then.
template <class R, class F, class... Args>
R runHeld(std::shared_ptr<F> thunk, Args&... args) {
    if constexpr (std::is_void_v<typename R::value_type>) {
        return
            [](std::shared_ptr<F> fn, Args&... a) -> R { co_await (*fn)(a...); }(std::move(thunk), args...);
    } else {
        return [](std::shared_ptr<F> fn, Args&... a) -> R { co_return co_await (*fn)(a...); }(
                                                         std::move(thunk), args...);
    }
}
}  // namespace detail

// The single source of truth of a screen or of the whole window.
//
// `dispatch` of a plain action runs the middleware chain, then the root reducer; the
// new state is in place when `dispatch` returns, and listeners hear of it afterwards,
// through the event loop. A thunk (callable with the store, or with the store and the
// extra argument) is called at once and its result returned; it never reaches the
// middleware or the reducer.
template <class S, class Extra>
class Store {
public:
    using Reducer = std::function<S(const S&, const ActionRef&)>;

    Store(Reducer reducer, S initialState, std::vector<Middleware<S, Extra>> middleware = {},
          Extra extra = {})
        : m_reducer(std::move(reducer)),
          m_state(std::move(initialState)),
          m_middleware(std::move(middleware)),
          m_extra(std::move(extra)) {}

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const S& state() const { return m_state; }
    Extra& extra() { return m_extra; }

    template <class A>
    decltype(auto) dispatch(A&& action) {
        using Act = std::remove_cvref_t<A>;
        if constexpr (std::is_invocable_v<Act&, Store&>) {
            return callThunk(std::forward<A>(action), *this);
        } else if constexpr (!std::is_same_v<Extra, std::monostate> &&
                             std::is_invocable_v<Act&, Store&, Extra&>) {
            return callThunk(std::forward<A>(action), *this, m_extra);
        } else {
            runChain(0, ActionRef(std::forward<A>(action)));
        }
    }

    // Each new state, after the dispatch that produced it.
    Subscription onChange(std::function<void(const S&)> listener) {
        return m_changes.listen(std::move(listener));
    }

    // Replaces the state without an action; tests and the in-place resets use it.
    S& mutableState() { return m_state; }

private:
    template <class A, class... Args>
    decltype(auto) callThunk(A&& action, Args&... args) {
        using Act = std::remove_cvref_t<A>;
        using R = std::invoke_result_t<Act&, Args&...>;
        if constexpr (detail::IsTask<R>::value) {
            return detail::runHeld<R>(std::make_shared<Act>(std::forward<A>(action)), args...);
        } else {
            return action(args...);
        }
    }

    void runChain(std::size_t index, const ActionRef& action) {
        if (index < m_middleware.size()) {
            m_middleware[index](*this, action, [this, index](const ActionRef& a) { runChain(index + 1, a); });
            return;
        }
        // A failing reducer leaves the state as it was.
        S next = m_reducer(m_state, action);
        m_state = std::move(next);
        m_changes.add(std::make_shared<const S>(m_state));
    }

    class Changes {
    public:
        Subscription listen(std::function<void(const S&)> listener) {
            return m_stream.listen([l = std::move(listener)](const std::shared_ptr<const S>& s) { l(*s); });
        }
        void add(std::shared_ptr<const S> s) { m_stream.add(std::move(s)); }

    private:
        Broadcast<std::shared_ptr<const S>> m_stream;
    };

    Reducer m_reducer;
    S m_state;
    std::vector<Middleware<S, Extra>> m_middleware;
    Extra m_extra;
    Changes m_changes;
};

}  // namespace toolkit
