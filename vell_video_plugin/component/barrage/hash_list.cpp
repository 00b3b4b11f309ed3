/*
 * Stores danmaku bullets in one sorted set per minute of show time; looking up a minute never
 * creates its bucket.
 */
#include "vell_video_plugin/component/barrage/hash_list.h"

#include <map>
#include <tuple>

namespace vell {

bool BulletOrder::operator()(const Bullet& a, const Bullet& b) const {
    // Compares all three fields of a Bullet, so only fully equal ones collapse into one. At equal
    // time and text, low sorts before high.
    return std::tie(a.showTimeMs, a.text, a.level) < std::tie(b.showTimeMs, b.text, b.level);
}

const HashList::Bucket* HashList::bucket(std::int64_t minute) const {
    const auto it = m_buckets.find(minute);
    return it == m_buckets.end() ? nullptr : &it->second;
}

std::size_t HashList::count() const {
    std::size_t n = 0;
    for (const auto& [minute, bucket] : m_buckets) n += bucket.size();
    return n;
}

std::string HashList::toString() const {
    // Minutes in order, so that two dumps of the same store read the same.
    const std::map<std::int64_t, std::size_t> sizes = [&] {
        std::map<std::int64_t, std::size_t> out;
        for (const auto& [minute, bucket] : m_buckets) out[minute] = bucket.size();
        return out;
    }();
    // Two bullets in minute 0 and one in minute 3 give "HashList{{0: 2, 3: 1}}".
    std::string text = "HashList{{";
    bool first = true;
    for (const auto& [minute, size] : sizes) {
        if (!first) text += ", ";
        first = false;
        text += std::to_string(minute) + ": " + std::to_string(size);
    }
    return text + "}}";
}

}  // namespace vell
