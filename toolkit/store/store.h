#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "toolkit/async/broadcast.h"
#include "toolkit/store/action.h"

namespace toolkit {

template <class S, class Extra = std::monostate>
class Store;

// A link of the middleware chain: it may look at the action, and passes it on by
// calling `next` (or stops it by not calling it).
template <class S, class Extra = std::monostate>
using Middleware = std::function<void(Store<S, Extra>&, const ActionRef&,
                                      const std::function<void(const ActionRef&)>& next)>;

// A middleware that hands every action on unchanged.
template <class S, class Extra = std::monostate>
Middleware<S, Extra> passThroughMiddleware() {
    return [](Store<S, Extra>&, const ActionRef& action, const std::function<void(const ActionRef&)>& next) {
        next(action);
    };
}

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
            return action(*this);
        } else if constexpr (!std::is_same_v<Extra, std::monostate> &&
                             std::is_invocable_v<Act&, Store&, Extra&>) {
            return action(*this, m_extra);
        } else {
            const Act& plain = action;
            runChain(0, ActionRef(plain));
        }
    }

    // Each new state, after the dispatch that produced it.
    Subscription onChange(std::function<void(const S&)> listener) {
        return m_changes.listen(std::move(listener));
    }

    // Replaces the state without an action; tests and the in-place resets use it.
    S& mutableState() { return m_state; }

private:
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
