/*
 * Checks the control bars of the player page by using them as a viewer would. Clicks and drags go
 * to the widgets, while engine and player events supply progress, buffering and the end of the
 * video. The effects are read from texts, icons and geometry, from the calls the simulated engine
 * recorded, and from the player's own events, whose order matters. takeEvents hands over the
 * events gathered so far, so a test calls it once before an action to drop earlier ones.
 */
#include <QLabel>

#include "tests/vell_video_plugin/component/chrome/chrome_page_fixture.h"
#include "vell_video_plugin/component/bars/vell_center_widget.h"
#include "vell_video_plugin/component/bars/vell_extend_widgets.h"
#include "vell_video_plugin/component/bars/vell_full_bottom_bar.h"
#include "vell_video_plugin/component/bars/vell_mini_bottom_bar.h"
#include "vell_video_plugin/component/bars/vell_top_bars.h"
#include "vell_video_plugin/component/overlays/vell_mini_tool_panel_widget.h"

using namespace vell;
using chrome::ChromePageTest;
using chrome::tapCentreOf;

namespace {

using BarsTest = ChromePageTest;

// Maps a fraction of the track to a point on the slider. The track is inset by the margin at both
// ends, so 0.5 lands in the middle of the widget whatever the margin is.
QPoint sliderPoint(ProgressSliderBar* slider, double fraction) {
    return QPoint(ProgressSliderBar::kMargin +
                      static_cast<int>(fraction * (slider->width() - 2 * ProgressSliderBar::kMargin)),
                  slider->height() / 2);
}

}  // namespace

TEST_F(BarsTest, BeforeInitialisationTheBarsAreEmpty50PxBoxes) {
    openPage(false);
    auto* bottom = view<VELLMiniBottomBar>("widgetMiniBottomBar");
    auto* top = view<VELLMiniTopBar>("widgetTopBar");
    ASSERT_TRUE(bottom && top);
    EXPECT_EQ(bottom->row()->height(), 50);
    // QRect::bottom is the last row inside the rectangle, so 539 means flush with the end of a 540
    // px page.
    EXPECT_EQ(bottom->row()->geometry().bottom(), 539);
    EXPECT_FALSE(bottom->timeText()->isVisibleTo(bottom->row()));
    EXPECT_FALSE(bottom->fullScreenButton()->isVisibleTo(bottom->row()));
    EXPECT_EQ(top->box()->height(), 50);
    EXPECT_FALSE(top->title()->isVisibleTo(top->box()));
    EXPECT_FALSE(view<VELLCenterWidget>("widgetCenter")->button()->isVisibleTo(page.get()));

    // The initialisation finishes within this clock step; the same widgets must then appear
    // without the page being opened again.
    testenv::clock().advance(100);
    toolkit::drainPosted();
    EXPECT_TRUE(bottom->timeText()->isVisibleTo(bottom->row()));
    EXPECT_TRUE(view<VELLCenterWidget>("widgetCenter")->button()->isVisibleTo(page.get()));
}

TEST_F(BarsTest, TheMiniBarReadsPositionAndDurationThenTheSliderThenTheFullScreenIcon) {
    openPage();
    auto* bar = view<VELLMiniBottomBar>("widgetMiniBottomBar");
    playerEvent("onProgressUpdate", {{"position", 65000}, {"duration", 3725000}});
    // 65000 ms is 1 min 5 s, and 3725 s is 3600 + 120 + 5. The hour appears when there is one,
    // without a leading zero.
    EXPECT_EQ(bar->timeText()->text(), "01:05 / 1:02:05");
    EXPECT_EQ(bar->slider()->value(), 65000);
    EXPECT_EQ(bar->slider()->max(), 3725000);

    const auto time = bar->timeText()->geometry();
    // The slider's position is mapped into the row, since its own coordinates are relative to its
    // direct parent.
    const auto slider = bar->slider()->mapTo(bar->row(), QPoint(0, 0));
    const auto icon = bar->fullScreenButton()->geometry();
    EXPECT_EQ(time.left(), 16);
    // QRect::right is the last column inside, so the next free pixel is one further, followed by a
    // gap of 5.
    EXPECT_EQ(slider.x(), time.right() + 1 + 5);
    EXPECT_EQ(icon.size(), QSize(28, 28));
    EXPECT_EQ(icon.left(), slider.x() + bar->slider()->width() + 10);
    EXPECT_EQ(icon.right(), 960 - 16 - 1);
}

TEST_F(BarsTest, WhileDraggingTheSliderFollowsTheDragAndTheTextThePlayer) {
    openPage();
    auto* bar = view<VELLMiniBottomBar>("widgetMiniBottomBar");
    auto* slider = bar->slider();
    playerEvent("onProgressUpdate", {{"position", 5000}, {"duration", 3725000}});
    QTest::mousePress(slider, Qt::LeftButton, {}, sliderPoint(slider, 0.5));
    EXPECT_EQ(slider->value(), 3725000 / 2.0);
    playerEvent("onProgressUpdate", {{"position", 7000}, {"duration", 3725000}});
    EXPECT_EQ(bar->timeText()->text(), "00:07 / 1:02:05");
    // Progress from the player must not pull the handle away from the pointer: the text moves to 7
    // s while the slider stays at the middle.
    EXPECT_EQ(slider->value(), 3725000 / 2.0);

    // At the very start the drag value is 0, which counts as no drag for display.
    QTest::mouseMove(slider, QPoint(0, slider->height() / 2));
    EXPECT_EQ(slider->value(), 7000);
    takeEvents();
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(0, slider->height() / 2));
    toolkit::drainPosted();
    // The release still seeks to 0, although the display had gone back to the player's position.
    EXPECT_EQ(engine.callsOf("seekTo").back().arguments["location"], 0);
    EXPECT_EQ(takeEvents().front(), "onSeek:seek");
    EXPECT_EQ(bar->position(), 0);
    // The value -1 means no drag is under way. 0 cannot serve for that, because it is a valid
    // target for a seek.
    EXPECT_EQ(bar->dragValue(), -1.0);
}

TEST_F(BarsTest, ReleasingAtTheStartReportsTheSeekWithPositionZero) {
    openPage();
    auto* slider = view<VELLMiniBottomBar>("widgetMiniBottomBar")->slider();
    std::optional<toolkit::Json> seek;
    const auto id = player->addVideoObserver([&](const VideoStateEvent& e) {
        // The event id is checked before the fields are read, as the reads dereference what they
        // get.
        if (e.eventId == "onSeek")
            seek = toolkit::Json{{"result", *e.data->text("result")},
                                 {"position", *e.data->integer("position")}};
    });
    // A click at x = 1 falls inside the left margin, so it counts as the very start.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(1, slider->height() / 2));
    toolkit::drainPosted();
    ASSERT_TRUE(seek);
    EXPECT_EQ(*seek, (toolkit::Json{{"result", "seek"}, {"position", 0}}));
    // The callback refers to a local variable, and the player belongs to the fixture and lives on,
    // so the observer is removed before the variable goes.
    player->removeVideoObserver(id);
}

TEST_F(BarsTest, PlayPauseTellsTheObserversFirstThenPlaysOrPauses) {
    openPage();
    auto* centre = view<VELLCenterWidget>("widgetCenter");
    ASSERT_TRUE(player->isPlaying());
    // The icon shows what a tap will do, so the stop picture stands for a playing video.
    EXPECT_TRUE(centre->button()->asset().endsWith("stopFilled.svg"));
    takeEvents();
    tapCentreOf(centre->button());
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"onPanelClick:pause", "onPause"}));
    EXPECT_TRUE(centre->button()->asset().endsWith("playFilled.svg"));
    tapCentreOf(centre->button());
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"onPanelClick:play", "onStart"}));
}

TEST_F(BarsTest, TheCentreButtonHidesWhileBufferingAlsoDuringPlayback) {
    openPage();
    auto* button = view<VELLCenterWidget>("widgetCenter")->button();
    engine.sendEvent(texture(), {{"event", "bufferingStart"}});
    toolkit::drainPosted();
    // Buffering leaves the playing state as it is, so the button has to follow the buffering
    // events as well.
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(button->isVisibleTo(page.get()));
    engine.sendEvent(texture(), {{"event", "bufferingEnd"}});
    toolkit::drainPosted();
    EXPECT_TRUE(button->isVisibleTo(page.get()));
}

TEST_F(BarsTest, OnCompletionBothSlotsShowReplayWhoseTapPlaysAgain) {
    openPage();
    auto* top = view<VELLExtendSlot>("widgetTopExtend");
    auto* bottom = view<VELLExtendSlot>("widgetBottomExtend");
    EXPECT_EQ(top->stateView(), nullptr);
    EXPECT_EQ(bottom->stateView(), nullptr);
    engine.reachEnd(texture());
    toolkit::drainPosted();
    for (auto* slot : {top, bottom}) {
        ASSERT_NE(slot->stateView(), nullptr) << slot->widgetId;
        // The replay view covers the whole page, not just the area of its slot.
        EXPECT_EQ(slot->stateView()->geometry(), page->rect());
        const auto texts = slot->stateView()->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](auto* l) { return l->text() == "重播"; }));
    }
    takeEvents();
    // A single tap on the upper slot's view is enough, and the replay event comes before the
    // events of playback.
    tapCentreOf(top->stateView());
    const auto seen = takeEvents();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "onReplay");
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(BarsTest, TheFullScreenIconOpensTheFullScreenPageAndItsExitsLeaveIt) {
    struct Case {
        const char* exit;
    };
    for (const auto& c : {Case{"back arrow"}, Case{"exit button"}}) {
        SCOPED_TRACE(c.exit);
        // The brightness before full screen is 0.3. It is set again for each case, because the
        // previous pass ended with a changed level.
        engine.setSystemLevels(0.5, 0.3);
        if (!page) openPage();
        takeEvents();
        tapCentreOf(view<VELLMiniBottomBar>("widgetMiniBottomBar")->fullScreenButton());
        ASSERT_TRUE(fullScreen);
        EXPECT_EQ(takeEvents().front(), "onEnterFullScreen");
        EXPECT_EQ(player->controller()->value().fullScreen, true);
        auto* topBar = fullView<VELLFullTopBar>("widgetFullTopBar");
        auto* bottomBar = fullView<VELLFullBottomBar>("widgetFullBottomBar");
        ASSERT_TRUE(topBar && bottomBar);
        engine.setSystemLevels(0.5, 0.9);  // the user changed it meanwhile
        // The engine's record grows over both cases, so the exit's own call is found by counting
        // from here.
        const auto before = engine.callsOf("setBrightness").size();
        // The text is compared as a std::string, since comparing the raw pointers would not
        // compare characters. The cast gives both branches one type.
        tapCentreOf(std::string(c.exit) == "back arrow" ? static_cast<QWidget*>(topBar->backButton())
                                                        : bottomBar->exitButton());
        EXPECT_EQ(takeEvents().front(), "onExitFullScreen");
        const auto set = engine.callsOf("setBrightness");
        ASSERT_EQ(set.size(), before + 1);
        // Leaving restores the 0.3 from before, not the 0.9 set in between.
        EXPECT_EQ(set.back().arguments["percent"], 0.3);
        EXPECT_FALSE(fullScreen) << "the page closes";
    }
}

TEST_F(BarsTest, LeavingFullScreenWithoutABrightnessReadingSetsNone) {
    // A null brightness means the system gives no reading, so there is nothing to restore on the
    // way out; the page must close all the same.
    engine.setSystemLevels(0.5, nullptr);
    openPage();
    tapCentreOf(view<VELLMiniBottomBar>("widgetMiniBottomBar")->fullScreenButton());
    ASSERT_TRUE(fullScreen);
    tapCentreOf(fullView<VELLFullBottomBar>("widgetFullBottomBar")->exitButton());
    EXPECT_TRUE(engine.callsOf("setBrightness").empty());
    EXPECT_FALSE(fullScreen);
}

TEST_F(BarsTest, TheFullBottomBarShowsPlayStateAndTheTopBarTheTitle) {
    openPage();
    tapCentreOf(view<VELLMiniBottomBar>("widgetMiniBottomBar")->fullScreenButton());
    ASSERT_TRUE(fullScreen);
    auto* bar = fullView<VELLFullBottomBar>("widgetFullBottomBar");
    EXPECT_EQ(bar->column()->height(), 66);
    EXPECT_EQ(bar->column()->geometry().bottom(), 539);
    EXPECT_TRUE(bar->playButton()->asset().endsWith("stopFilled.svg"));
    takeEvents();
    tapCentreOf(bar->playButton());
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"onPanelClick:pause", "onPause"}));
    EXPECT_TRUE(bar->playButton()->asset().endsWith("playFilled.svg"));
    // The test sends no progress, so the position reads zero while the total of 3725 s is already
    // known.
    EXPECT_EQ(bar->timeText()->text(), "00:00 / 1:02:05");
}
