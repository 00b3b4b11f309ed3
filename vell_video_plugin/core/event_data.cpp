/*
 * Keeps event values under string keys and reads them back by type, giving no value when the key
 * is absent or the type does not fit.
 */
#include "vell_video_plugin/core/event_data.h"

namespace vell {

// Input that is not a JSON object yields empty data, not an error.
EventData EventData::fromJson(const toolkit::Json& map) {
    EventData out;
    if (map.is_object())
        for (const auto& [key, value] : map.items()) out.set(key, value);
    return out;
}

void EventData::set(const std::string& key, std::any value) {
    for (auto& item : m_items)
        if (item.first == key) {
            // A repeated key replaces the value in place, so keys stay unique and keep their
            // order.
            item.second = std::move(value);
            return;
        }
    m_items.emplace_back(key, std::move(value));
}

// The result points at the stored value, so a later set of the same key changes what it shows.
const std::any* EventData::find(const std::string& key) const {
    for (const auto& item : m_items)
        if (item.first == key) return &item.second;
    return nullptr;
}

std::optional<std::int64_t> EventData::integer(const std::string& key) const {
    const auto* j = json(key);
    if (!j || !j->is_number_integer()) return std::nullopt;
    return j->get<std::int64_t>();
}

std::optional<std::string> EventData::text(const std::string& key) const {
    const auto* j = json(key);
    if (!j || !j->is_string()) return std::nullopt;
    return j->get<std::string>();
}

}  // namespace vell
