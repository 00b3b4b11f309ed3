/*
 * Fills caches of default capacity, which is ten entries, and adds an eleventh to see which key is
 * pushed out. Both a successful get and a put of a present key must move the key to the recent
 * end.
 */
#include "pelk_video_paly/utils/lru_cache.h"

#include <gtest/gtest.h>

namespace {

TEST(LruCache, EvictsTheLeastRecentlyUsed) {
    pelk::LruCache<std::string, int> cache;
    for (int i = 1; i <= 10; ++i) cache.put(std::to_string(i), i);
    EXPECT_EQ(cache.size(), 10u);
    EXPECT_EQ(cache.get("1"), 1);  // now the most recent
    // Key 1 was just read, so 2 is now the oldest and has to go.
    cache.put("11", 11);
    EXPECT_EQ(cache.size(), 10u);
    EXPECT_FALSE(cache.containsKey("2"));
    EXPECT_EQ(cache.get("2"), std::nullopt);
    EXPECT_EQ(cache.get("1"), 1);
    EXPECT_EQ(cache.get("11"), 11);
}

TEST(LruCache, PutOfAPresentKeyReplacesAndRefreshes) {
    pelk::LruCache<std::string, std::string> cache;
    for (int i = 1; i <= 10; ++i) cache.put(std::to_string(i), "v");
    cache.put("1", "new");  // 1 is the most recent now; 2 the least
    cache.put("11", "v");
    EXPECT_EQ(cache.get("1"), "new");
    EXPECT_FALSE(cache.containsKey("2"));
    EXPECT_EQ(cache.size(), 10u);
}

TEST(LruCache, GetOfAnAbsentKeyChangesNothing) {
    pelk::LruCache<int, int> cache;
    for (int i = 1; i <= 10; ++i) cache.put(i, i * 10);
    EXPECT_EQ(cache.get(42), std::nullopt);
    // Pushes out 1, the oldest, just as if 42 had never been asked for.
    cache.put(11, 110);
    EXPECT_FALSE(cache.containsKey(1));
    EXPECT_EQ(cache.get(10), 100);
}

}  // namespace
