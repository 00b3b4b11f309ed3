/*
 * Checks what a series list row shows for a video: its history and name texts, its month group,
 * the place of a sticking month header, and the painted widget. Cases build their videos from JSON
 * with just the fields they need. Texts, groups and header placement come from plain functions
 * given explicit widths, times and positions; the widget is never shown, so its geometry is read
 * directly and its painting goes into an image.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>

#include "pelk_video_paly/biz/series/model/series_tools.h"
#include "pelk_video_paly/biz/series/widgets/backup_month_groups.h"
#include "pelk_video_paly/biz/series/widgets/series_normal_video.h"
#include "pelk_video_paly/biz/series/widgets/series_video_texts.h"
#include "tests/support/test_env.h"
#include "toolkit/ui/lottie_view.h"

namespace pelk {
namespace series_rows_test {

using toolkit::Json;

SeriesVideoPtr video(Json json) {
    return std::make_shared<CloudVideoTabSeriesVideo>(std::move(json));
}

// Gives local noon; the default day 15 keeps a date well inside its month.
std::int64_t localMs(int year, int month, int day = 15) {
    return QDateTime(QDate(year, month, day), QTime(12, 0)).toMSecsSinceEpoch();
}

TEST(SeriesRowTexts, TheWatchedShareIsWholePercentsBetweenOneAndAHundred) {
    struct Case {
        std::int64_t position;
        std::int64_t duration;
        const char* text;
    };
    // Percents are cut, not rounded: 25 of 1000 is 2.5 and reads 2. A started video reads at least
    // 1 even when the duration is 0, and 1500 of 1000 is capped at 100.
    const std::vector<Case> cases = {
        {0, 0, "未观看"},        {5, 0, "已观看 1%"},       {12, 1000, "已观看 1%"},
        {25, 1000, "已观看 2%"}, {999, 1000, "已观看 99%"}, {1500, 1000, "已观看 100%"},
        {0, 1000, "未观看"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " of " << c.duration);
        // Written straight into the record: a position past the end stays as it came.
        const auto v =
            video({{"fid", "a"}, {"duration", c.duration}, {"last_play_info", {{"time", c.position}}}});
        EXPECT_EQ(historyText(*v), QString::fromUtf8(c.text));
    }
}

TEST(SeriesRowTexts, AHighlightedNameIsFittedWithoutItsLineBreaks) {
    const auto plain = video({{"fid", "a"}, {"file_name", "我的旅行日记第一集.mp4"}});
    EXPECT_EQ(videoNameText(*plain, false, 200), toWrapLineString("我的旅行日记第一集.mp4"));

    const QString name = "一个很长很长很长很长很长很长很长很长很长很长很长很长的名字旅行日记.mp4";
    const auto highlighted =
        video({{"fid", "b"}, {"file_name", name.toStdString()}, {"file_name_hl", "旅行"}});
    for (bool current : {false, true}) {
        SCOPED_TRACE(current);
        const int column = 180;
        // The current row gives up more width, 22 px against 6, so in a 180 px column the name is
        // fitted to 158 px instead of 174.
        QString fitted = series::formatText(name, QStringLiteral("旅行"), column - (current ? 22 : 6));
        ASSERT_TRUE(fitted.contains('\n'));  // the fixture does need two lines
        fitted.remove('\n');
        const QString shown = videoNameText(*highlighted, current, column);
        EXPECT_FALSE(shown.contains('\n'));
        EXPECT_EQ(shown, toWrapLineString(fitted));
    }
}

TEST(BackupMonthGroups, GroupsByYearAndMonthNewestFirstNamingOtherYears) {
    const auto march24a = video({{"fid", "m1"}, {"l_shot_at", localMs(2024, 3, 20)}});
    const auto jan24 = video({{"fid", "j1"}, {"l_shot_at", localMs(2024, 1)}});
    const auto march23 = video({{"fid", "m0"}, {"l_shot_at", localMs(2023, 3)}});
    const auto march24b = video({{"fid", "m2"}, {"l_shot_at", localMs(2024, 3, 2)}});
    const auto dec23 = video({{"fid", "d0"}, {"l_shot_at", localMs(2023, 12)}});

    // With June 2024 as the present, 2024 months go without a year and 2023 ones carry it. The two
    // Marches must stay apart, and December 2023 comes before March 2023 although the input has
    // them the other way round.
    const auto groups = groupByMonth({march24a, jan24, march23, march24b, dec23}, localMs(2024, 6));
    std::vector<QString> names;
    for (const auto& g : groups) names.push_back(g.name);
    EXPECT_EQ(names, (std::vector<QString>{"3月", "1月", "2023年12月", "2023年3月"}));
    EXPECT_EQ(groups[0].videos, (std::vector<SeriesVideoPtr>{march24a, march24b}));  // list order kept
    EXPECT_EQ(groups[3].videos, (std::vector<SeriesVideoPtr>{march23}));
    EXPECT_TRUE(groupByMonth({}, localMs(2024, 6)).empty());
}

TEST(BackupMonthGroups, TheStickingHeaderIsPushedUpThenHiddenByTheNextOne) {
    struct Case {
        std::optional<double> nextTop;
        double top;
        bool hidden;
    };
    // A 32 px header sticking under a 60 px pinned header; "overlap" is how far the
    // next header reaches into the 32 px below the pinned edge.
    const std::vector<Case> cases = {
        {std::nullopt, 60, false},
        {200, 60, false},
        {92, 60, false},  // touching, no overlap
        {82, 50, false},  // 10 px overlap
        {61, 29, false},
        {60, 28, true},  // 32 px: covered, the new one sticks
        {40, 28, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nextTop.value_or(-1));
        // A natural top of -100 is above the pinned edge, so the header sticks at 60 until the
        // next one reaches its lower edge at 92. From then on its top is nextTop minus the extent,
        // as in 82 - 32 = 50. At 60 that gives 28, where it ends exactly at the pinned edge and
        // turns hidden; a nextTop of 40 moves it no further.
        const auto placed =
            monthHeaderPlacement({.pinnedBottom = 60, .top = -100, .extent = 32, .nextTop = c.nextTop});
        EXPECT_EQ(placed.top, c.top);
        EXPECT_EQ(placed.hidden, c.hidden);
    }
}

TEST(SeriesNormalVideoRow, CoverBadgeAndMarkFollowTheVideo) {
    struct Case {
        const char* name;
        Json json;
        QSizeF thumbnail;
        QString badge;
    };
    // The portrait video keeps the full height and gets half the width, while one without
    // dimensions gets the landscape size. A quality key without a label leaves the badge empty.
    const std::vector<Case> cases = {
        {"landscape with a known quality",
         {{"fid", "a"}, {"video_width", 1920}, {"video_height", 1080}, {"video_max_resolution", "super"}},
         QSizeF(123, 82),
         convertResolutions("super").value_or("?")},
        {"portrait without a quality",
         {{"fid", "b"}, {"video_width", 720}, {"video_height", 1280}},
         QSizeF(61.5, 82),
         ""},
        {"an unknown quality key", {{"fid", "c"}, {"video_max_resolution", "weird"}}, QSizeF(123, 82), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SeriesNormalVideo row(video(c.json));
        EXPECT_EQ(row.thumbnailSize(), c.thumbnail);
        EXPECT_EQ(row.badgeText(), c.badge);
        EXPECT_EQ(row.height(), SeriesNormalVideo::kHeight);
        EXPECT_EQ(row.coverRect(), QRectF(22, 16, 123, 82));
        EXPECT_EQ(row.playingMark(), nullptr);
    }
    // Were this label empty, the first case would pass with no badge at all.
    ASSERT_FALSE(convertResolutions("super").value_or("").isEmpty());
}

TEST(SeriesNormalVideoRow, ThePlayingRowDrawsItsNameBlueAfterARunningMark) {
    auto row = std::make_unique<SeriesNormalVideo>(video({{"fid", "a"}, {"file_name", "正在播放.mp4"}}));
    row->resize(354, SeriesNormalVideo::kHeight);
    row->setCurrent(true);
    row->setPlaying(true);
    ASSERT_NE(row->playingMark(), nullptr);
    EXPECT_TRUE(row->playingMark()->isVisible() || !row->isVisible());
    EXPECT_TRUE(row->playingMark()->isPlaying());
    // The mark stands before the name, at the name column's left edge.
    EXPECT_EQ(row->playingMark()->x(), int(row->coverRect().right()) + 12);
    // Rendering works without the row being on screen. The black fill keeps pixels the row does
    // not paint out of the blue count.
    QImage image(row->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    row->render(&image);
    int blue = 0;
    // QRect::right() is the last column inside the mark, hence the + 1; starting past it keeps the
    // mark's own pixels from counting as the name.
    const int left = row->playingMark()->geometry().right() + 1;
    for (int y = 16; y < 60; ++y) {
        for (int x = left; x < left + 80; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 120) ++blue;
        }
    }
    EXPECT_GT(blue, 20);
    row->setPlaying(false);
    EXPECT_FALSE(row->playingMark()->isPlaying());
    row->setCurrent(false);
    // Pausing only stops the animation; losing the current state hides the mark. The row itself is
    // not shown, so visibility has to be asked relative to it.
    EXPECT_FALSE(row->playingMark()->isVisibleTo(row.get()));
}

TEST(SeriesNormalVideoRow, AShorterSlotShrinksTheCoverToFit) {
    SeriesNormalVideo row(video({{"fid", "a"}}));
    // Less 16 px above and below, 98 leaves 66 for the cover, and the width follows in proportion:
    // 123 * 66 / 82 = 99.
    row.resize(354, 98);
    EXPECT_EQ(row.coverRect().height(), 66);
    EXPECT_DOUBLE_EQ(row.coverRect().width(), 123.0 * 66 / 82);
}

}  // namespace series_rows_test
}  // namespace pelk
