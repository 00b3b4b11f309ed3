#pragma once

#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

#include "toolkit/store/action.h"

namespace toolkit {

// A slice reducer: an ordered list of typed handlers. Each entry whose action type
// matches replaces the slice before the next entry is tried; other actions leave the
// slice as it was.
template <class S>
class SliceReducer {
public:
    using Handler = std::function<S(const S&, const ActionRef&)>;

    // Adds a handler for actions of type A: `handler(slice, action)` returns the new slice.
    template <class A, class Fn>
    SliceReducer& on(Fn handler) {
        m_entries.emplace_back(std::type_index(typeid(A)),
                               [handler](const S& s, const ActionRef& a) { return handler(s, *a.as<A>()); });
        return *this;
    }

    // Adds the action's own static `handler`.
    template <class A>
    SliceReducer& on() {
        return on<A>([](const S& s, const A& a) { return A::handler(s, a); });
    }

    S operator()(const S& slice, const ActionRef& action) const {
        S current = slice;
        for (const auto& [type, handler] : m_entries) {
            if (type == action.type()) current = handler(current, action);
        }
        return current;
    }

    bool handles(const ActionRef& action) const {
        for (const auto& entry : m_entries) {
            if (entry.first == action.type()) return true;
        }
        return false;
    }

private:
    std::vector<std::pair<std::type_index, Handler>> m_entries;
};

// Builds a slice reducer from the actions' static handlers, in the given order.
template <class S, class... Actions>
SliceReducer<S> typedReducers() {
    SliceReducer<S> r;
    (r.template on<Actions>(), ...);
    return r;
}

}  // namespace toolkit
