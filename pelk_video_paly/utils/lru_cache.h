#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <utility>

namespace pelk {

// A map of at most 10 entries that evicts the one least recently read or written.
template <class K, class V>
class LruCache {
public:
    static constexpr std::size_t kCapacity = 10;

    // The value, now the most recently used; nothing (and no change) when absent.
    std::optional<V> get(const K& key) {
        auto it = m_entries.find(key);
        if (it == m_entries.end()) return std::nullopt;
        m_order.splice(m_order.end(), m_order, it->second.second);
        return it->second.first;
    }

    void put(const K& key, V value) {
        auto it = m_entries.find(key);
        if (it != m_entries.end()) {
            it->second.first = std::move(value);
            m_order.splice(m_order.end(), m_order, it->second.second);
        } else {
            m_order.push_back(key);
            m_entries.emplace(key, std::make_pair(std::move(value), std::prev(m_order.end())));
        }
        if (m_order.size() > kCapacity) {
            m_entries.erase(m_order.front());
            m_order.pop_front();
        }
    }

    // Every entry from the least to the most recently used; reading none of them.
    template <class F>
    void forEach(F&& visit) const {
        for (const auto& key : m_order) visit(key, m_entries.at(key).first);
    }

    bool containsKey(const K& key) const { return m_entries.count(key) != 0; }
    std::size_t size() const { return m_entries.size(); }

private:
    // Keys from least to most recently used.
    std::list<K> m_order;
    std::map<K, std::pair<V, typename std::list<K>::iterator>> m_entries;
};

}  // namespace pelk
