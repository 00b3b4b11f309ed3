/*
 * Checks how a subtitle track derives its format label, how a size name turns into a font size,
 * and where checkFilePath() places a track's cached file. The path tests share one global,
 * appPath().cachePath, which the fixture points at a fresh temporary directory before each test
 * body. checkFilePath() then fills cacheDir and filePath from that directory, the track's fid and
 * its file name. The format and font-size cases need no such set-up and run as plain tables.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "pelk_video_paly/app_path.h"
#include "pelk_video_paly/model/subtitle_data/subtitle_cache.h"
#include "pelk_video_paly/model/subtitle_data/subtitle_font_size.h"
#include "pelk_video_paly/model/subtitle_data/subtitle_info.h"

namespace pelk {
namespace {

// The kind decides first: an inline track with "a.srt" still answers "inline". An external track
// uses the lower-cased text after the last dot, so "Movie.Part1.SRT" gives "srt", and the path
// stands in when there is no file name.
TEST(SubtitleFormatTest, FormatFollowsTheKindAndTheFileSuffix) {
    struct Case {
        SubtitleType type;
        std::optional<std::string> fileName, filePath;
        std::string format;
        bool sup;
    };
    const Case cases[] = {
        {SubtitleType::inline_, "a.srt", std::nullopt, "inline", false},
        {SubtitleType::ai, std::nullopt, std::nullopt, "ai", false},
        {SubtitleType::extenal, "Movie.Part1.SRT", std::nullopt, "srt", false},
        {SubtitleType::extenal, "Disc.SUP", std::nullopt, "sup", true},
        {SubtitleType::extenal, std::nullopt, "/cache/x.ass", "ass", false},
        {SubtitleType::extenal, "nodot", std::nullopt, "unknown", false},
        {SubtitleType::extenal, "ends.", std::nullopt, "unknown", false},
        {SubtitleType::extenal, std::nullopt, std::nullopt, "unknown", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format + " " + c.fileName.value_or("-"));
        SubtitleInfo t(c.type);
        t.fileName = c.fileName;
        t.filePath = c.filePath;
        EXPECT_EQ(t.formart(), c.format);
        EXPECT_EQ(t.isSupFormart(), c.sup);
    }
}

TEST(SubtitleFontSizeTest, ThreeTablesAndADefault) {
    struct Case {
        bool large, bilingual;
        double small, def, middle, big;
    };
    // The bilingual flag changes a single cell: with large set, "small" goes from 18 to 20. With
    // large unset both rows are equal, which leaves three distinct tables for four flag pairs.
    const Case cases[] = {
        {false, false, 15, 20, 28, 38},
        {false, true, 15, 20, 28, 38},
        {true, false, 18, 28, 38, 48},
        {true, true, 20, 28, 38, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.large) + std::to_string(c.bilingual));
        EXPECT_EQ(SubtitleFontSize::textFontSize("small", c.large, c.bilingual), c.small);
        EXPECT_EQ(SubtitleFontSize::textFontSize("default", c.large, c.bilingual), c.def);
        EXPECT_EQ(SubtitleFontSize::textFontSize("middle", c.large, c.bilingual), c.middle);
        EXPECT_EQ(SubtitleFontSize::textFontSize("large", c.large, c.bilingual), c.big);
        // Names are matched by exact case, so "Large" counts as unknown and gives 28 whatever the
        // flags, even where "default" is 20.
        EXPECT_EQ(SubtitleFontSize::textFontSize("Large", c.large, c.bilingual), 28);
    }
}

class SubtitleFilePathTest : public ::testing::Test {
protected:
    QTemporaryDir cache;
    SubtitleFilePathTest() { appPath().cachePath = cache.path().toStdString(); }
    std::string folder() const { return (cache.path() + "/cache_sbutitle").toStdString(); }

    // Leaves filePath unset, because checkFilePath() keeps a path that is already there.
    static SubtitleInfo file(std::optional<std::string> fid, std::optional<std::string> name) {
        SubtitleInfo t(SubtitleType::extenal);
        t.fid = std::move(fid);
        t.fileName = std::move(name);
        return t;
    }
};

TEST_F(SubtitleFilePathTest, AFileIsNamedByItsIdAndNameInTheCacheFolder) {
    auto t = file("f1", "a.srt");
    t.checkFilePath();
    EXPECT_EQ(t.cacheDir, folder());
    EXPECT_EQ(t.filePath, folder() + "/f1_a.srt");
    EXPECT_EQ(subtitleCacheDir(), folder());

    // Two folders' "a.srt" do not share a file.
    auto other = file("f2", "a.srt");
    other.checkFilePath();
    EXPECT_NE(other.filePath, t.filePath);

    t.fileName = "b.srt";
    t.checkFilePath();
    EXPECT_EQ(t.filePath, folder() + "/f1_a.srt") << "a path once set is kept";
}

// Whatever the cloud names a file, it lands directly in the cache folder.
TEST_F(SubtitleFilePathTest, NamesFromTheCloudStayInTheCacheFolder) {
    // Each pair is a fid and a name. In the last row the Chinese characters begin after 93 bytes
    // ("f1_" and 90 letters) and take three bytes each, so a cut made by byte count could land
    // inside one.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {"f1", "../x.srt"},
        {"f1", "a/b.srt"},
        {"../y", "a.srt"},
        {"f1", "..\\..\\c.srt"},
        {"f1", "C:\\evil.srt"},
        {"f1", "..."},
        {"", ""},
        {std::nullopt, std::nullopt},
        {"f1", "a\nb\x01.srt"},
        {"/etc", "/passwd"},
        {"f1", std::string(400, 'x') + ".srt"},
        {"f1", std::string(90, 'x') + "中文字幕很长的名字.srt"},
    };
    for (const auto& [fid, name] : cases) {
        SCOPED_TRACE(fid.value_or("-") + " " + name.value_or("-"));
        auto t = file(fid, name);
        t.checkFilePath();
        ASSERT_TRUE(t.filePath);
        const QFileInfo info(QString::fromStdString(*t.filePath));
        // cleanPath() resolves ".." steps first, so a path that starts with the folder but climbs
        // out of it would not match.
        EXPECT_EQ(QDir::cleanPath(info.absolutePath()).toStdString(), folder());
        EXPECT_FALSE(info.fileName().startsWith('.'));
        EXPECT_LE(info.fileName().toUtf8().size(), 255);
        // Cut on a character boundary: the bytes are still UTF-8.
        EXPECT_EQ(QString::fromStdString(*t.filePath).toStdString(), *t.filePath);
        // Below 0x20 lie the control characters, such as the newline and the \x01 in one of the
        // names.
        for (const QChar c : info.fileName()) EXPECT_GE(c.unicode(), 0x20u);
    }
}

TEST_F(SubtitleFilePathTest, WithoutAnAbsoluteCacheDirectoryThereIsNoPath) {
    for (const std::optional<std::string>& cachePath :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("rel/cache")}) {
        SCOPED_TRACE(cachePath.value_or("none"));
        // Replaces the value set by the fixture. An absent, empty or relative directory must leave
        // both fields unset instead of giving a path that depends on the working directory.
        appPath().cachePath = cachePath;
        auto t = file("f1", "a.srt");
        t.checkFilePath();
        EXPECT_FALSE(t.cacheDir);
        EXPECT_FALSE(t.filePath);
        EXPECT_FALSE(subtitleCacheDir());
    }
}

}  // namespace
}  // namespace pelk
