#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/async/event_loop.h"
#include "toolkit/async/subscription.h"
#include "toolkit/async/uncaught.h"

namespace toolkit {

// A multi-listener stream of values. Values added are delivered through the event
// loop, never inside `add`; listeners present when a value is delivered receive it,
// in the order they subscribed. A listener that throws is reported to the
// uncaught-error handler; the others still receive the value.
template <class T>
class Broadcast {
public:
    using OnData = std::function<void(const T&)>;
    using OnError = std::function<void(std::exception_ptr)>;

    Broadcast() : m_listeners(std::make_shared<Listeners>()) {}
    Broadcast(const Broadcast&) = delete;
    Broadcast& operator=(const Broadcast&) = delete;

    Subscription listen(OnData onData, OnError onError = {}) {
        auto id = m_listeners->nextId++;
        m_listeners->items.push_back(
            std::make_shared<const Entry>(Entry{id, std::move(onData), std::move(onError)}));
        std::weak_ptr<Listeners> weak = m_listeners;
        return Subscription([weak, id] {
            if (auto l = weak.lock())
                std::erase_if(l->items, [id](const std::shared_ptr<const Entry>& e) { return e->id == id; });
        });
    }

    void add(T value) {
        std::weak_ptr<Listeners> weak = m_listeners;
        post([weak, v = std::move(value)] {
            if (auto l = weak.lock())
                deliver(*l, [&](const Entry& e) {
                    if (e.onData) e.onData(v);
                });
        });
    }

    void addError(std::exception_ptr error) {
        std::weak_ptr<Listeners> weak = m_listeners;
        post([weak, error] {
            if (auto l = weak.lock())
                deliver(*l, [&](const Entry& e) {
                    if (e.onError) e.onError(error);
                });
        });
    }

    bool hasListeners() const { return !m_listeners->items.empty(); }
    std::size_t listenerCount() const { return m_listeners->items.size(); }

private:
    struct Entry {
        std::uint64_t id;
        OnData onData;
        OnError onError;
    };
    struct Listeners {
        std::uint64_t nextId = 1;
        // Each listener is kept once: every delivery calls that same one, so whatever
        // state it carries lives on from one value to the next.
        std::vector<std::shared_ptr<const Entry>> items;
    };

    template <class Fn>
    static void deliver(Listeners& l, Fn&& fn) {
        // A listener may cancel itself or others while being called: walk a snapshot,
        // which also keeps the one running alive, and skip the ones gone by then.
        const auto snapshot = l.items;
        for (const auto& entry : snapshot) {
            if (std::find(l.items.begin(), l.items.end(), entry) == l.items.end()) continue;
            try {
                fn(*entry);
            } catch (...) {
                reportUncaught(std::current_exception());
            }
        }
    }

    std::shared_ptr<Listeners> m_listeners;
};

}  // namespace toolkit
