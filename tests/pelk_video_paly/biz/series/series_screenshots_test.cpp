/*
 * Opens the whole series panel in a window, grabs it as an image and checks single pixels together
 * with the widget state behind them. One case looks for the blue name of the playing row at the
 * opening scroll position. The other puts its own list of videos into the store, scrolls to
 * computed offsets and checks which month header sticks and where. Posted work has to be drained
 * after a dispatch or a jump, before rows or pixels are read.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QWheelEvent>

#include "pelk_video_paly/biz/series/store/cloud_video_series_page_actions.h"
#include "pelk_video_paly/biz/series/widgets/series_backup_list.h"
#include "pelk_video_paly/biz/series/widgets/series_normal_video.h"
#include "pelk_video_paly/biz/series/widgets/series_panel.h"
#include "tests/pelk_video_paly/biz/series/series_panel_env.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "toolkit/ui/lottie_view.h"

// The series panel drawn at the side panel's size and checked where its look is the
// point; with PELK_SCREENSHOT_DIR set each picture is also left there for review
// (scripts/screenshots.sh runs these under Xvfb).
namespace pelk {
namespace series_screenshots_test {

using toolkit::Json;

// The margin of 40 on red and green accepts strokes blended with the background at glyph edges;
// white fails on red.
bool isBlueName(const QColor& c) {
    return std::abs(c.red() - 0x43) < 40 && std::abs(c.green() - 0x7A) < 40 && c.blue() > 0xC0;
}

class SeriesScreenshots : public testenv_series::SeriesPanelEnv {
protected:
    QImage shot() {
        toolkit::drainPosted();
        return window->grab().toImage();
    }
    // The first wheel turn is the user's: the series header stops being pinned.
    void userScroll() {
        // An angle delta of -1 is the smallest downward turn. sendEvent handles it before
        // returning, so the event may live on the stack.
        QWheelEvent wheel(QPointF(100, 300), QPointF(100, 300), {}, QPoint(0, -1), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(panel->list(), &wheel);
    }
};

TEST_F(SeriesScreenshots, ThePlayingVideoIsMarkedBlueWhereThePanelOpens) {
    open("series_thirty", "series_thirty_11");
    ASSERT_EQ(panel->list()->offset(), 1140);
    auto* row = panel->list()->builtVideo(*panel->seriesStore().state().playingVideo);
    ASSERT_NE(row, nullptr);
    const QImage image = testenv::keepForReview(shot(), "series_panel_playing");
    // The row's rectangle is moved into window coordinates, because the image shows the window,
    // then cut down to the name: the 170 px on the left drop the cover.
    const QRect name = QRect(row->mapTo(window.get(), QPoint(0, 0)), row->size()).adjusted(170, 16, -20, -60);
    int blue = 0;
    for (int y = name.top(); y <= name.bottom(); ++y) {
        for (int x = name.left(); x <= name.right(); ++x) blue += isBlueName(image.pixelColor(x, y));
    }
    EXPECT_GT(blue, 30);
    EXPECT_TRUE(row->playingMark() && row->playingMark()->isVisible());
}

TEST_F(SeriesScreenshots, AMonthHeaderIsPushedUpThenCoveredByTheNext) {
    open("series_backup_long", "series_backup_long_1");
    // Six videos a month over three months, newest first.
    std::vector<SeriesVideoPtr> videos;
    // i / 6 steps the month back and i % 6 the day, so i = 7 falls on 19 April and the list is
    // already newest first.
    for (int i = 0; i < 18; ++i) {
        const auto shot = QDateTime(QDate(2025, 5 - i / 6, 20 - i % 6), QTime(12, 0)).toMSecsSinceEpoch();
        videos.push_back(std::make_shared<CloudVideoTabSeriesVideo>(
            Json{{"fid", "m" + std::to_string(i)},
                 {"file_name", "VID_" + std::to_string(i) + ".mp4"},
                 {"duration", 42},
                 {"l_shot_at", shot}}));
    }
    // Changing a copy of the current state keeps its other fields. The playing video is replaced
    // as well, so that it is one of the new list's entries.
    auto state = panel->seriesStore().state();
    state.videoList = videos;
    state.playingVideo = videos[1];
    panel->seriesStore().dispatch(UpdateStateAction{state});
    toolkit::drainPosted();
    auto* backup = qobject_cast<SeriesBackupList*>(panel->list());
    ASSERT_NE(backup, nullptr);
    ASSERT_EQ(backup->groups().size(), 3u);
    EXPECT_EQ(backup->groups()[0].name, QString::fromUtf8("5月"));
    userScroll();

    const int may = 0;
    const int april = 7;  // header, six rows, the next header
    ASSERT_NE(backup->groupAt(april), nullptr);
    struct Case {
        int overlap;
        int sticking;
        int top;
        bool mayShown;
        const char* state;
    };
    for (const auto& c : std::vector<Case>{{10, may, 50, true, "series_backup_header_overlap_10"},
                                           {32, april, 60, false, "series_backup_header_overlap_32"}}) {
        SCOPED_TRACE(c.overlap);
        // The offset puts the April header at 92 - overlap in the viewport. An overlap of 10
        // places it at 82 and pushes May up to 50; with 32 it stands at 60 and takes over as the
        // sticking header.
        backup->jumpTo(backup->rowTop(april) - (60 + 32 - c.overlap));
        toolkit::drainPosted();
        ASSERT_EQ(backup->stickingHeader(), c.sticking);
        EXPECT_EQ(backup->builtRow(c.sticking)->y(), c.top);
        const QWidget* mayHeader = backup->builtRow(may);
        // May may have no built row any more, which counts as not shown. Otherwise its lower edge
        // must pass the pinned 60: at a top of 50 it reaches 82.
        EXPECT_EQ(mayHeader && mayHeader->isVisible() && mayHeader->y() + 32 > 60, c.mayShown);
        const QImage image = testenv::keepForReview(shot(), c.state);
        // The month bar is opaque #101010 where it lies below the pinned header.
        const QPoint bar = backup->builtRow(c.sticking)->mapTo(window.get(), QPoint(5, 16));
        EXPECT_EQ(image.pixelColor(bar), QColor(0x10, 0x10, 0x10));
    }
}

}  // namespace series_screenshots_test
}  // namespace pelk
