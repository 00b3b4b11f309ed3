/*
 * Checks where the control bar and its buttons sit and how they answer the pointer and the store.
 * The row tests build a bare ControlBar filled with plain widgets, so the layout is seen without
 * playback. The other tests open a playing window, where the toolbar fades when idle, gives up its
 * buttons during a drag and follows state dispatched to the store. Changes sent through the store
 * need settle() before they are read. Tests that leave requests or notices under way say so with
 * expectPendingAtEnd().
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/control_bar.h"

#include <gtest/gtest.h>

#include <QTest>

#include "pelk_video_paly/component/slider/video_sliders.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/widgets/video_paly/player_content.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/full_screen.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/play_icon.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/play_time.h"
#include "tests/pelk_video_paly/widgets/toolbar/toolbar_screen.h"
#include "toolkit/ui/continuous_slider.h"
#include "toolkit/ui/tooltip.h"

using pelk::ControlBar;
using pelk::ControlBarPlace;
using pelk::Toolbar;

namespace {

// A control of another feature, as the bar places it.
class StandIn : public QWidget {
public:
    explicit StandIn(int width) : m_width(width) {}
    // The size hint is all this widget offers for the row to place it by: a width chosen by the
    // test and a fixed height of 40.
    QSize sizeHint() const override { return {m_width, 40}; }

private:
    int m_width;
};

using ToolbarLayout = testenv::ToolbarScreen;

TEST_F(ToolbarLayout, TheStripIsCentredTenPixelsAboveTheBottomBetweenItsWidthBounds) {
    struct Case {
        int areaWidth;
        int barWidth;
    };
    // The cases are the upper bound, a width between the bounds and the lower bound. An area of
    // 1600 gives 998, one of 800 is filled completely, and one of 500 still gets 600, so the strip
    // then reaches past both sides.
    for (const Case c : {Case{1600, 998}, Case{800, 800}, Case{500, 600}}) {
        SCOPED_TRACE(c.areaWidth);
        const QRect area(0, 0, c.areaWidth, 678);
        const QRect bar = Toolbar::geometryIn(area);
        EXPECT_EQ(bar.size(), QSize(c.barWidth, 72));
        EXPECT_EQ(bar.center().x(), area.center().x());
        EXPECT_EQ(bar.bottom(), area.bottom() - 10);
    }
    // In the window: the picture's area is the window less its last pixel.
    openAndPlay({1601, 900});
    // This puts the strip at x = 301 and y = 818. It ends at 890, which leaves the 10 px below it
    // in a window 900 high.
    EXPECT_EQ(toolbar()->geometry(), QRect((1600 - 998) / 2, 900 - 10 - 72, 998, 72));
    // Only the strip takes the pointer: just above it the picture keeps its clicks.
    QWidget* above = video->childAt(QPoint(800, 900 - 85));
    // The point at y = 815 is 3 px above the strip's top of 818. A widget is not its own ancestor,
    // so the toolbar itself is compared separately.
    EXPECT_TRUE(above && !toolbar()->isAncestorOf(above) && above != toolbar());
    QWidget* on = video->childAt(QPoint(800, 900 - 20));
    EXPECT_TRUE(on == toolbar() || toolbar()->isAncestorOf(on));
}

TEST(ControlBarRow, TheWideOnlyPlacesShowAbove564PixelsInTheRowOrder) {
    ControlBar bar;
    // The array serves both to fill the places and as the expected order from left to right.
    // PlayNextIcon is left out because it sits beside the play button at the other end.
    const ControlBarPlace order[] = {ControlBarPlace::AiEntry,      ControlBarPlace::Subtitle,
                                     ControlBarPlace::AudioTrack,   ControlBarPlace::SeriesEntry,
                                     ControlBarPlace::Speed,        ControlBarPlace::ResolutionEntry,
                                     ControlBarPlace::SettingEntry, ControlBarPlace::Volume};
    bar.setView(ControlBarPlace::PlayNextIcon, new StandIn(32));
    for (const auto place : order) bar.setView(place, new StandIn(40));
    // A child counts as visible only while its parents are shown, so the bar must be shown before
    // isVisible() can say anything about the places.
    bar.show();
    // 564 is the last narrow width and 565 the first wide one.
    for (const int width : {564, 565}) {
        SCOPED_TRACE(width);
        bar.resize(width, ControlBar::kHeight);
        const bool wide = width > 564;
        EXPECT_EQ(bar.isWide(), wide);
        for (const auto place :
             {ControlBarPlace::Subtitle, ControlBarPlace::AudioTrack, ControlBarPlace::SeriesEntry})
            EXPECT_EQ(bar.view(place)->isVisible(), wide);
        // Left to right as the row lists them, the full-screen button last at the end.
        std::vector<QWidget*> shown;
        for (const auto place : order)
            if (bar.view(place)->isVisible()) shown.push_back(bar.view(place));
        shown.push_back(bar.fullScreen());
        // right() is the last pixel inside a rectangle, so right() + 1 equal to the neighbour's x
        // means neither gap nor overlap. At 564 px the three hidden places are missing from the
        // list, which shows that the remaining ones close up.
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_EQ(shown[i - 1]->geometry().right() + 1, shown[i]->x());
        EXPECT_EQ(bar.fullScreen()->geometry().right(), width - 1);
        EXPECT_EQ(bar.playIcon()->pos(), QPoint(ControlBar::kLeftMargin, ControlBar::kTopMargin + 4));
        EXPECT_EQ(bar.view(ControlBarPlace::PlayNextIcon)->x(), bar.playIcon()->geometry().right() + 1);
    }
}

TEST(ControlBarRow, AnEmptyPlaceTakesNoWidth) {
    ControlBar bar;
    bar.setView(ControlBarPlace::Volume, new StandIn(40));
    bar.resize(700, ControlBar::kHeight);
    bar.show();
    EXPECT_EQ(bar.view(ControlBarPlace::Volume)->geometry().right() + 1, bar.fullScreen()->x());
    // A place that was given no widget answers with null, so callers have to check before using
    // it.
    EXPECT_EQ(bar.view(ControlBarPlace::Speed), nullptr);
}

using ToolbarBehaviour = testenv::ToolbarScreen;

TEST_F(ToolbarBehaviour, IdleFadesTheBarLinearlyButItsButtonsStillTakeClicks) {
    openAndPlay();
    const QPoint onPicture = video->rect().center() - QPoint(300, 0);
    QWidget* picture = video->childAt(onPicture);
    // The event goes to the widget under the point, so the window's coordinates are first turned
    // into that widget's own.
    QTest::mouseMove(picture, picture->mapFrom(video.get(), onPicture));
    settle();
    testenv::clock().advance(Toolbar::kFadeMs);
    EXPECT_DOUBLE_EQ(toolbar()->opacity(), 1.0);
    // The fade time already spent is taken off, so that 3000 ms have passed since the pointer
    // moved when the idle state is checked.
    testenv::clock().advance(3000 - Toolbar::kFadeMs);
    settle();
    ASSERT_TRUE(pelk::store().state().video.hoverOff);
    // Half of the 300 ms this test gives the fade. A linear fade stands near 0.5 here, and the
    // tolerance allows for the step at which the animation last ran.
    testenv::clock().advance(150);
    EXPECT_NEAR(toolbar()->opacity(), 0.5, 0.06);
    testenv::clock().advance(150);
    EXPECT_DOUBLE_EQ(toolbar()->opacity(), 0.0);
    // Only the opacity goes to zero. The toolbar stays a visible widget, which is why the click
    // below still reaches the play button and pauses.
    EXPECT_TRUE(toolbar()->isVisible());

    auto* icon = toolbar()->controlBar()->playIcon();
    clickAt(inWindow(icon, icon->rect().center()));
    env.settleEngine();
    EXPECT_FALSE(pelk::videoManager().isPlaying());
    // The pause's progress report is still on its way to the cloud.
    testenv::expectPendingAtEnd();
}

TEST_F(ToolbarBehaviour, WhileTheThumbIsDraggedTheButtonsDoNotReact) {
    openAndPlay();
    auto* slider = toolbar()->sliders()->slider();
    auto* icon = toolbar()->controlBar()->playIcon();
    // The spot is worked out before the drag, so the same window position can be tried during the
    // drag and after it.
    const QPoint iconSpot = inWindow(icon, icon->rect().center());
    // A press alone is not the whole gesture here: the move from x = 10 to x = 40 with the button
    // held follows before the drag state is read.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(10, slider->height() / 2));
    QTest::mouseMove(slider, QPoint(40, slider->height() / 2));
    EXPECT_TRUE(toolbar()->isDragging());
    // childAt() asks which widget would get a click at this spot. During the drag it must be
    // neither the icon nor something inside it, so playback goes on after the click.
    QWidget* under = video->childAt(iconSpot);
    EXPECT_NE(under, icon);
    EXPECT_FALSE(icon->isAncestorOf(under));
    clickAt(iconSpot);
    env.settleEngine();
    EXPECT_TRUE(pelk::videoManager().isPlaying());

    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(40, slider->height() / 2));
    EXPECT_FALSE(toolbar()->isDragging());
    EXPECT_EQ(video->childAt(iconSpot), icon);
    testenv::expectPendingAtEnd();
}

TEST_F(ToolbarBehaviour, TheFullScreenButtonFollowsTheStore) {
    openAndPlay();
    auto* button = toolbar()->controlBar()->fullScreen();
    struct Case {
        bool fullScreen;
        const char* tooltip;
        const char* icon;
    };
    // Entering full screen comes first and leaving it second, so the button is seen changing in
    // both directions.
    for (const Case c : {Case{true, "退出全屏", "video_paly_close_screen.svg"},
                         Case{false, "全屏", "video_paly_full_screen.svg"}}) {
        pelk::store().dispatch(pelk::UpdateFullScreenAction{.isFullScreen = c.fullScreen});
        settle();
        EXPECT_EQ(button->tooltip()->text(), QString::fromUtf8(c.tooltip));
        EXPECT_TRUE(button->icon().endsWith(QLatin1String(c.icon))) << button->icon().toStdString();
    }
    auto* icon = toolbar()->controlBar()->playIcon();
    EXPECT_TRUE(icon->icon().endsWith(QLatin1String("video_paly_pause.svg")));
}

TEST_F(ToolbarBehaviour, PlayTimeTextsFollowProgressAndKeepQuietWhileHidden) {
    openAndPlay();
    auto* time = toolbar()->sliders()->playTime();
    // As the manager tells its observers on each whole second.
    time->onDidUpdateProgress(5000, 61000);
    // 61000 ms are one minute and one second.
    EXPECT_EQ(time->durationText(), QStringLiteral("01:01"));
    const QString position = time->positionText();

    // At 0 s only the duration changes.
    time->onDidUpdateProgress(0, 42000);
    // The text still shows what the notice at 5000 ms left, while the duration has moved on to 42
    // s.
    EXPECT_EQ(time->positionText(), position);
    EXPECT_EQ(time->durationText(), QStringLiteral("00:42"));

    pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = true});
    settle();
    ASSERT_FALSE(time->isShownState());
    // The count is taken once the bar is hidden, so the next notice can be shown to change the
    // text and leave the count alone. Showing the bar again must then raise it, or the old time
    // would stay on screen.
    const int redraws = time->redraws();
    time->onDidUpdateProgress(9000, 61000);
    EXPECT_EQ(time->durationText(), QStringLiteral("01:01"));
    EXPECT_EQ(time->redraws(), redraws) << "hidden texts change without a redraw";

    pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = false});
    settle();
    EXPECT_GT(time->redraws(), redraws);
    // Progress notices are still on their way.
    testenv::expectPendingAtEnd();
}

}  // namespace
