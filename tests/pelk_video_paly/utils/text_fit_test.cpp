/*
 * Checks the shortening of file names to a pixel width by measuring the results with the same text
 * measurement the tests import. Pixel widths depend on the installed fonts, so most checks compare
 * widths or test for the longest fitting prefix instead of naming an exact result.
 */
#include "pelk_video_paly/utils/text_fit.h"

#include <gtest/gtest.h>

#include <QStringList>

using pelk::formatText;
using pelk::getTextWidth;

namespace {

double widthOf(const QString& text) {
    // The size must match the one formatText uses, or the width comparisons below mean nothing.
    return getTextWidth(text, 14.0, 400).width;
}

const QString kLongName = QString::fromUtf8("2026年度项目总结会议完整录像_第三部分_最终版本_高清.mp4");
const QString kLatinName = "Quarterly_review_meeting_full_recording_part_three_final_version_hd.mp4";

TEST(FormatText, ShortTextsAndNoWidthComeBackUnchanged) {
    EXPECT_EQ(formatText("abcdef", 1), "abcdef");  // fewer than 7 units, however narrow
    EXPECT_EQ(formatText(kLongName, 0), kLongName);
    EXPECT_EQ(formatText("", 10), "");
    EXPECT_EQ(formatText("short.mp4", 400), "short.mp4");
}

TEST(FormatText, OneLineKeepsTheLongestPrefixAnEllipsisAndTheLastSevenCharacters) {
    const QString fitted = formatText(kLongName, 200);
    EXPECT_TRUE(fitted.endsWith("..." + kLongName.right(7))) << fitted.toStdString();
    // Takes off the three dots and the seven kept characters, leaving the part before the
    // ellipsis.
    const QString prefix = fitted.chopped(10);
    EXPECT_TRUE(kLongName.startsWith(prefix));
    EXPECT_LE(widthOf(fitted), 200);
    // One more character of the name would not have fitted.
    EXPECT_GT(widthOf(kLongName.left(prefix.size() + 1) + "..." + kLongName.right(7)), 200);
}

TEST(FormatText, TwoLinesFillTheFirstAndEndTheSecondWithTheMiddleEllipsis) {
    const QStringList two = formatText(kLatinName, 150, 14.0, 7, 2).split('\n');
    ASSERT_EQ(two.size(), 2);
    EXPECT_TRUE(kLatinName.startsWith(two[0]));
    EXPECT_LE(widthOf(two[0]), 150);
    // The first line is full: one more character would pass 150. It carries no ellipsis, as the
    // cut is made on the second line.
    EXPECT_GT(widthOf(kLatinName.left(two[0].size() + 1)), 150);
    EXPECT_TRUE(two[1].endsWith("..." + kLatinName.right(7)));
    EXPECT_LE(widthOf(two[1]), 150);

    // A rest that fits on the second line is kept whole.
    const QString name = kLatinName.left(30);
    const QStringList fits =
        formatText(name, static_cast<int>(widthOf(name.left(20))) + 1, 14.0, 7, 2).split('\n');
    ASSERT_EQ(fits.size(), 2);
    EXPECT_EQ(fits[0] + fits[1], name);
    EXPECT_FALSE(fits[1].contains("..."));
}

TEST(FormatText, CharactersOutsideTheBasicPlaneAreNeverCutInHalf) {
    QString emoji;
    for (int i = 0; i < 40; ++i) emoji += QString::fromUtf8("😀");
    // Each emoji takes two UTF-16 units, so a cut in the wrong place would leave an odd count or a
    // lone high surrogate at the end. Several widths make the limit fall at different points
    // within a character.
    for (const int width : {60, 97, 130}) {
        SCOPED_TRACE(width);
        const QString fitted = formatText(emoji + "end.png", width);
        EXPECT_TRUE(fitted.endsWith("...end.png"));
        const QString prefix = fitted.chopped(10);
        EXPECT_EQ(prefix.size() % 2, 0);
        // back() needs a non-empty string, and a narrow width may leave no prefix at all.
        EXPECT_FALSE(prefix.isEmpty() ? false : prefix.back().isHighSurrogate());
        EXPECT_EQ(prefix, emoji.left(prefix.size()));
    }
}

TEST(FormatText, AWidthBelowTheSuffixLeavesTheSuffixAlone) {
    // The result is wider than asked: the ellipsis and the ending are the least that is returned
    // once a name is cut.
    EXPECT_EQ(formatText(kLongName, 5), "..." + kLongName.right(7));
    // Zero lines asked behaves as one rather than never ending.
    EXPECT_EQ(formatText(kLongName, 5, 14.0, 7, 0), "..." + kLongName.right(7));
}

TEST(TextWidth, GrowsWithTheTextAndTheFontAndHasAWholeHeight) {
    const auto small = getTextWidth("abc", 12.0, 400);
    const auto large = getTextWidth("abc", 24.0, 400);
    EXPECT_GT(large.width, small.width);
    EXPECT_GT(getTextWidth("abcd", 12.0, 400).width, small.width);
    EXPECT_GT(large.height, small.height);
    // Empty text has no width, whatever the font size.
    EXPECT_EQ(getTextWidth("", 12.0, 400).width, 0);
}

}  // namespace
