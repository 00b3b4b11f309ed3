#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/json/json.h"

namespace vell {

// The data of a player event: text keys, in the order they were put, each holding
// any value: engine values as Json, or the kit's own records (a VideoPlayerValue, an
// ErrorInfo, a statistics observer) as themselves.
class EventData {
public:
    EventData() = default;
    // Every key of an engine map, each as its Json value.
    static EventData fromJson(const toolkit::Json& map);

    // Replaces the value of a key that exists, else appends the key.
    void set(const std::string& key, std::any value);
    bool contains(const std::string& key) const { return find(key) != nullptr; }
    bool empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }
    const std::vector<std::pair<std::string, std::any>>& items() const { return m_items; }

    // The value under `key` when it is a T; nullptr otherwise.
    template <class T>
    const T* get(const std::string& key) const {
        const auto* v = find(key);
        return v ? std::any_cast<T>(v) : nullptr;
    }
    // Json values by kind; nullopt when absent or of another kind.
    std::optional<std::int64_t> integer(const std::string& key) const;
    std::optional<std::string> text(const std::string& key) const;
    const toolkit::Json* json(const std::string& key) const { return get<toolkit::Json>(key); }

private:
    const std::any* find(const std::string& key) const;
    std::vector<std::pair<std::string, std::any>> m_items;
};

// A named player event as every observer of a player receives it.
struct VideoStateEvent {
    std::string eventId;
    std::optional<EventData> data;
};

}  // namespace vell
