#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace vell {

enum class BarrageLevel { low = 0, high = 1 };

// One danmaku item on the media time line.
struct Bullet {
    std::int64_t showTimeMs = 0;
    BarrageLevel level = BarrageLevel::low;
    std::string text;
    bool operator==(const Bullet&) const = default;
};

// A bucket keeps its bullets by show time, then text, then level: the same comment
// appended twice is stored once, two different ones at the same moment are both kept.
struct BulletOrder {
    bool operator()(const Bullet& a, const Bullet& b) const;
};

// Every appended bullet in a bucket per minute of show time, so that finding the due
// ones looks at a single bucket.
class HashList {
public:
    using Bucket = std::set<Bullet, BulletOrder>;

    static std::int64_t minuteOf(std::int64_t timeMs) { return timeMs / 60000; }

    void add(const Bullet& bullet) { m_buckets[minuteOf(bullet.showTimeMs)].insert(bullet); }
    // Nullptr when nothing was appended for that minute.
    const Bucket* bucket(std::int64_t minute) const;
    std::size_t count() const;
    bool empty() const { return count() == 0; }
    std::string toString() const;

private:
    std::unordered_map<std::int64_t, Bucket> m_buckets;
};

}  // namespace vell
