/*
 * Checks how a listing record becomes an episode entry: which keys are read, how seconds turn into
 * milliseconds, and what happens to missing or malformed values. Parsing never depends on a
 * complete record, since wrong shapes give an empty entry. Equality is checked separately, as it
 * looks at the file id and not at the other fields.
 */
#include "pelk_video_paly/biz/episode/cloud_episode_file_info.h"

#include <gtest/gtest.h>

#include <limits>

namespace pelk {
namespace {

using toolkit::Json;

TEST(CloudEpisodeFileInfoTest, ReadsListingRecord) {
    const Json raw = {{"fid", "f1"},
                      {"file_name", "E01.mp4"},
                      {"size", 2048},
                      {"duration", 95},
                      {"big_thumbnail", "http://t/1.jpg"},
                      {"created_at", 11},
                      {"updated_at", 12},
                      {"task_updated_at", 13},
                      {"file_path", "/tv/E01.mp4"},
                      {"extra", {{"k", 1}}}};
    const auto info = CloudEpisodeFileInfo::fromJson(raw);
    EXPECT_EQ(info.fid, "f1");
    EXPECT_EQ(info.file_name, "E01.mp4");
    EXPECT_EQ(info.size, 2048);
    // The record counts in seconds and the entry in milliseconds: 95 becomes 95 * 1000 = 95000.
    EXPECT_EQ(info.duration, 95000);
    EXPECT_EQ(info.big_thumbnail, "http://t/1.jpg");
    EXPECT_EQ(info.created_at, 11);
    EXPECT_EQ(info.updated_at, 12);
    EXPECT_EQ(info.task_updated_at, 13);
    EXPECT_EQ(info.filePath, "/tv/E01.mp4");
    EXPECT_EQ(info.rawJson, raw);  // unknown keys too: the series list reads it
    EXPECT_EQ(info.toString(), "CloudEpisodeFileInfo: fid: f1 name: E01.mp4, file_path: /tv/E01.mp4");
}

// A size of 0 is treated like a missing one, so total_size 4096 is used in both cases. A real size
// wins: 10 stays 10 even beside a total of 4096.
TEST(CloudEpisodeFileInfoTest, ZeroSizeFallsBackToTotalSize) {
    struct Case {
        Json raw;
        std::int64_t size;
    };
    const Case cases[] = {
        {{{"size", 0}, {"total_size", 4096}}, 4096},
        {{{"total_size", 4096}}, 4096},
        {{{"size", 10}, {"total_size", 4096}}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw.dump());
        EXPECT_EQ(CloudEpisodeFileInfo::fromJson(c.raw).size, c.size);
    }
}

// A listing may carry any number; the milliseconds clamp to the 64-bit range instead of overflowing.
TEST(CloudEpisodeFileInfoTest, DurationSaturatesAtTheIntegerRange) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        Json duration;
        std::int64_t ms;
    };
    // Fractions are dropped before the conversion, so 95.9 gives 95000 and not 95900. The largest
    // second that fits is 9223372036854775, whose product ends in 775000, just below the maximum
    // ending in 775807; one second more clamps. NaN has no place in the range and reads as 0.
    const Case cases[] = {
        {95, 95000},
        {95.9, 95000},
        {1e30, kMax},
        {-1e30, kMin},
        {9223372036854776, kMax},  // the first whole second past the range
        {-9223372036854776, kMin},
        {9223372036854775, 9223372036854775000},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration.dump());
        EXPECT_EQ(CloudEpisodeFileInfo::fromJson({{"duration", c.duration}}).duration, c.ms);
    }
}

TEST(CloudEpisodeFileInfoTest, MalformedRecordReadsAsEmptyEntry) {
    // Three inputs are not objects at all; the fourth is an object whose fid is null, which must
    // read as an empty string.
    for (const Json& raw : {Json(nullptr), Json::array({1, 2}), Json("text"), Json{{"fid", nullptr}}}) {
        SCOPED_TRACE(raw.dump());
        const auto info = CloudEpisodeFileInfo::fromJson(raw);
        EXPECT_EQ(info.fid, "");
        EXPECT_EQ(info.duration, 0);
        // Code that looks up keys in rawJson can rely on an object, even when the input was an
        // array, text or null.
        EXPECT_TRUE(info.rawJson.is_object());
    }
}

TEST(CloudEpisodeFileInfoTest, EntriesAreTheSameWhenTheirFilesAre) {
    const auto a = CloudEpisodeFileInfo::fromJson({{"fid", "f1"}, {"file_name", "old"}});
    const auto b = CloudEpisodeFileInfo::fromJson({{"fid", "f1"}, {"file_name", "renamed"}});
    const auto c = CloudEpisodeFileInfo::fromJson({{"fid", "f2"}, {"file_name", "old"}});
    // A renamed file is still the same entry, so a comparison cannot be used to notice a changed
    // name.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace pelk
