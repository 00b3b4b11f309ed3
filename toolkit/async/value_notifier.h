#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/async/subscription.h"

namespace toolkit {

// A value that tells its listeners, at once and in subscription order, each time it
// changes to something else. A copy takes the value alone: listeners watch one object.
template <class T>
class ValueNotifier {
public:
    using Listener = std::function<void(const T&)>;

    explicit ValueNotifier(T value = T()) : m_value(std::move(value)) {}
    ValueNotifier(const ValueNotifier& other) : m_value(other.m_value) {}
    ValueNotifier& operator=(const ValueNotifier& other) {
        setValue(other.m_value);
        return *this;
    }

    const T& value() const { return m_value; }
    void setValue(T value) {
        if (value == m_value) return;
        m_value = std::move(value);
        // A listener may cancel itself or others: walk a snapshot, skip the ones gone.
        const auto snapshot = m_listeners->items;
        for (const auto& entry : snapshot) {
            const bool live = std::find(m_listeners->items.begin(), m_listeners->items.end(), entry) !=
                              m_listeners->items.end();
            if (live) entry->second(m_value);
        }
    }

    Subscription listen(Listener listener) {
        const auto id = m_listeners->nextId++;
        m_listeners->items.push_back(std::make_shared<Entry>(id, std::move(listener)));
        std::weak_ptr<Listeners> weak = m_listeners;
        return Subscription([weak, id] {
            if (auto l = weak.lock()) std::erase_if(l->items, [id](const auto& e) { return e->first == id; });
        });
    }

private:
    using Entry = std::pair<std::uint64_t, Listener>;
    struct Listeners {
        std::uint64_t nextId = 1;
        std::vector<std::shared_ptr<Entry>> items;
    };

    T m_value;
    std::shared_ptr<Listeners> m_listeners = std::make_shared<Listeners>();
};

}  // namespace toolkit
