/*
 * Checks a new SubtitleInfo's starting values, the name it displays and the unique id it answers.
 * The id is the preset value if there is one, else the fid, else an MD5 of the path or, without a
 * path, of the display name. The first answer is kept, so fields that should shape the id must be
 * set before uniqueId() is first called.
 */
#include "pelk_video_paly/model/subtitle_data/subtitle_info.h"

#include <gtest/gtest.h>

namespace pelk {
namespace {

// MD5 of the texts the tests name a track by.
constexpr const char* kMd5Unknown = "ad921d60486366258809553a3db49a4a";
constexpr const char* kMd5Path = "b6e144c74dff54159d0741bebaafed1a";  // "/cache/a.srt"

TEST(SubtitleInfoTest, StartsUnknownToTheEngine) {
    const SubtitleInfo t(SubtitleType::extenal);
    EXPECT_EQ(t.type, SubtitleType::extenal);
    // Zero could be a real index or size, so -1 marks a value that is not known yet.
    EXPECT_EQ(t.index, -1);
    EXPECT_EQ(t.size, -1);
    EXPECT_FALSE(t.fid || t.fileName || t.content || t.title || t.language || t.downloadUrl || t.cacheDir ||
                 t.filePath);
}

TEST(SubtitleInfoTest, DisplayName) {
    struct Case {
        std::optional<std::string> title, fileName;
        std::string expected;
    };
    const Case cases[] = {
        {"中文", "a.srt", "中文"},
        {std::nullopt, "a.srt", "a.srt"},
        {std::nullopt, std::nullopt, "unknown"},
        {"", "a.srt", "unknown"},  // a title that is there but empty still wins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        SubtitleInfo t(SubtitleType::inline_);
        t.title = c.title;
        t.fileName = c.fileName;
        EXPECT_EQ(t.displayName(), c.expected);
    }
}

TEST(SubtitleInfoTest, UniqueIdPrefersFidThenPathThenName) {
    struct Case {
        const char* name;
        std::optional<std::string> fid, filePath;
        std::string expected;
    };
    // The last row has no title or file name either, so its display name is "unknown" and that
    // word is what gets hashed.
    const Case cases[] = {
        {"fid", "f1", "/cache/a.srt", "f1"},
        {"path", std::nullopt, "/cache/a.srt", kMd5Path},
        {"display name", std::nullopt, std::nullopt, kMd5Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SubtitleInfo t(SubtitleType::extenal);
        t.fid = c.fid;
        t.filePath = c.filePath;
        EXPECT_EQ(t.uniqueId(), c.expected);
    }
}

TEST(SubtitleInfoTest, UniqueIdStaysOnceComputed) {
    SubtitleInfo t(SubtitleType::extenal);
    // Computed while fid and path are both absent, which fixes the id at the MD5 of "unknown" for
    // the rest of the track's life.
    const auto first = t.uniqueId();
    t.filePath = "/cache/a.srt";
    t.fid = "f1";
    EXPECT_EQ(first, kMd5Unknown);
    EXPECT_EQ(t.uniqueId(), first);
}

TEST(SubtitleInfoTest, PresetUniqueIdWins) {
    SubtitleInfo t(SubtitleType::ai);
    t.fid = "f1";
    t.presetUniqueId("cn-en");
    EXPECT_EQ(t.uniqueId(), "cn-en");
}

TEST(SubtitleInfoTest, TypeNamesAsStatisticsCarryThem) {
    EXPECT_EQ(subtitleTypeName(SubtitleType::inline_), "inline");
    // Compared letter for letter: respelling the name would change what the statistics carry.
    EXPECT_EQ(subtitleTypeName(SubtitleType::extenal), "extenal");
    EXPECT_EQ(subtitleTypeName(SubtitleType::ai), "ai");
}

}  // namespace
}  // namespace pelk
