/*
 * Keeps the answers of opened series in a plain vector, searched linearly by series id and file
 * id. Storing under a known key replaces only the value, while a new key is stamped with the
 * current time and appended. Every store ends with a trim, which uses those stamps to choose what
 * goes.
 */
#include "pelk_video_paly/biz/series/service/series_cache.h"

#include <algorithm>

#include "toolkit/core/singletons.h"
#include "toolkit/time/clock.h"

namespace pelk {

void CacheManager::set(CacheKey key, CacheValue value) {
    const auto stored = std::find_if(m_entries.begin(), m_entries.end(),
                                     [&](const auto& entry) { return entry.first == key; });
    if (stored != m_entries.end()) {
        stored->second = std::move(value);
    } else {
        key.saveTime = QDateTime::fromMSecsSinceEpoch(toolkit::Clock::nowMs());
        m_entries.emplace_back(std::move(key), std::move(value));
    }
    trim();
}

std::optional<CacheValue> CacheManager::get(const CacheKey& key) const {
    const auto stored = std::find_if(m_entries.begin(), m_entries.end(),
                                     [&](const auto& entry) { return entry.first == key; });
    if (stored == m_entries.end()) return std::nullopt;
    return stored->second;
}

void CacheManager::trim() {
    if (m_entries.size() <= maxCount) return;
    // Sorted as a copy, since `m_entries` itself has to stay in insertion order.
    auto oldestFirst = m_entries;
    std::stable_sort(oldestFirst.begin(), oldestFirst.end(),
                     [](const auto& a, const auto& b) { return a.first.saveTime < b.first.saveTime; });
    // With a `maxCount` of 40, the 41st entry gets here: the 20 oldest are dropped and 21 stay.
    // Equal times keep insertion order, so the earlier one goes first.
    oldestFirst.erase(oldestFirst.begin(), oldestFirst.begin() + static_cast<std::ptrdiff_t>(maxCount / 2));
    // The survivors keep their insertion order.
    std::erase_if(m_entries, [&](const auto& entry) {
        return std::none_of(oldestFirst.begin(), oldestFirst.end(),
                            [&](const auto& kept) { return kept.first == entry.first; });
    });
}

CacheManager& sharedCache() {
    return toolkit::Singleton<CacheManager>::instance();
}

}  // namespace pelk
