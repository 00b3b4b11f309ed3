/*
 * Checks the text helpers behind the series rows: break points between characters, quality labels,
 * and the fitting of a file name into two lines. Fitted lines are judged by measured width and by
 * which characters survive, not by a fixed split, so the exact break may vary with the font.
 */
#include "pelk_video_paly/biz/series/model/series_tools.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/utils/text_fit.h"

namespace {

using pelk::series::formatText;

double widthOf(const QString& text) {
    return pelk::getTextWidth(text, 14, 500).width;
}

// The emoji takes two UTF-16 units in a QString; a space after each unit would tear the pair
// apart.
TEST(SeriesTools, WrapLineStringPutsAZeroWidthSpaceAfterEveryCharacter) {
    EXPECT_EQ(pelk::toWrapLineString("ab"), QString::fromUtf8("a\u200Bb\u200B"));
    EXPECT_EQ(pelk::toWrapLineString(""), "");
    // A character outside the basic plane is one character.
    EXPECT_EQ(pelk::toWrapLineString(QString::fromUtf8("😀")), QString::fromUtf8("😀\u200B"));
}

// Keys are case-sensitive, so "4K" is a label but not a key. An unknown key gives no value rather
// than an empty label, which lets callers choose their own fallback.
TEST(SeriesTools, ConvertResolutionsKnowsSixKeys) {
    struct Case {
        const char* key;
        std::optional<QString> label;
    };
    for (const Case& c : {Case{"4k", "4K"}, Case{"2k", "2K"}, Case{"super", QString::fromUtf8("超清")},
                          Case{"high", QString::fromUtf8("高清")}, Case{"normal", QString::fromUtf8("标清")},
                          Case{"low", QString::fromUtf8("流畅")}, Case{"8k", std::nullopt},
                          Case{"", std::nullopt}, Case{"4K", std::nullopt}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(pelk::convertResolutions(c.key), c.label);
    }
}

// A name as short as "abcdef" comes back whole even for 5 px, and a width of 0 turns fitting off
// for a long one too.
TEST(SeriesTools, FormatTextLeavesShortNamesAndAZeroWidthAlone) {
    EXPECT_EQ(formatText("abcdef", std::nullopt, 5), "abcdef");
    const QString longName = QString(60, 'x') + ".mp4";
    EXPECT_EQ(formatText(longName, std::nullopt, 0), longName);
    EXPECT_EQ(formatText("a.mp4.mkv", std::nullopt, 1000), "a.mp4.mkv") << "fits on one line: no line feed";
}

TEST(SeriesTools, FormatTextFillsTwoLinesAndKeepsTheEnd) {
    const int maxWidth = 120;
    // Fits in two lines: the same characters, split.
    const QString two = QString::fromUtf8("第一季第一集旅行的开始.mp4");
    // The sample must be wider than one line yet at most 220 px, 20 less than two full lines, or
    // it would test another branch.
    ASSERT_GT(widthOf(two), maxWidth);
    ASSERT_LE(widthOf(two), 2 * maxWidth - 20);
    const QString split = formatText(two, std::nullopt, maxWidth);
    ASSERT_EQ(split.count('\n'), 1);
    EXPECT_EQ(QString(split).remove('\n'), two);
    for (const QString& line : split.split('\n')) EXPECT_LE(widthOf(line), maxWidth);

    // Longer: the second line ends with "..." and the last 7 characters.
    const QString name = QString::fromUtf8("一段很长很长的旅行视频的名字第二部分更长的内容_final.mp4");
    const QStringList lines = formatText(name, std::nullopt, maxWidth).split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(name.startsWith(lines[0]));
    EXPECT_TRUE(lines[1].endsWith("...al.mp4") || lines[1].endsWith("..." + name.right(7)))
        << lines[1].toStdString();
    // The seven characters kept here are "nal.mp4", so the extension survives the cut.
    EXPECT_TRUE(lines[1].endsWith(name.right(7)));
    for (const QString& line : lines) EXPECT_LE(widthOf(line), maxWidth);
}

// The last 7 characters are "abc.mp4", which would cut the keyword in half. The kept end therefore
// starts where the keyword does and grows to 10 characters.
TEST(SeriesTools, AKeywordReachingIntoTheTailMovesTheKeptEndToIt) {
    const int maxWidth = 120;
    const QString name = QString::fromUtf8("一段很长很长的旅行视频的名字第二部分更长的内容关键词abc.mp4");
    const QStringList lines = formatText(name, QString::fromUtf8("关键词abc"), maxWidth).split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QString::fromUtf8("...关键词abc.mp4"))) << lines[1].toStdString();
    // Without the keyword the end is the last 7 characters only.
    const QStringList plain = formatText(name, std::nullopt, maxWidth).split('\n');
    EXPECT_TRUE(plain[1].endsWith("...abc.mp4") || plain[1].endsWith("..." + name.right(7)));
    EXPECT_FALSE(plain[1].contains(QString::fromUtf8("...关键词")));
}

}  // namespace
