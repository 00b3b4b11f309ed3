/*
 * Drives the side panel through real clicks, swipes and store dispatches, then checks the window
 * state in the store, the widgets' geometry and the statistics sent. Many tests follow the same
 * path: open a video, offer extra tabs, put the window in the panel style, act, and wait until the
 * store shows the result. Offers are made before the panel opens, so its first tab bar already has
 * them. Pointers to the tab bar and its controller are fetched again after a change, since a
 * rebuild replaces the controller.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/biz/ai/ai_summary_tab.h"
#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/biz/courseware/course_actions.h"
#include "pelk_video_paly/biz/note/note_actions.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "pelk_video_paly/widgets/video_paly/player_content.h"
#include "pelk_video_paly/widgets/video_paly/side_panel/video_sub_panel.h"
#include "tests/pelk_video_paly/widgets/side_panel/side_panel_screen.h"
#include "toolkit/ui/tab_pages.h"

using pelk::PanelState;
using pelk::WindowStyle;
using toolkit::Json;

namespace {

using SidePanel = testenv::SidePanelScreen;

// Opening and folding the panel by the handle both send this same record, so the tests tell them
// apart by count only.
const Json kPanelCloseSeries{{"c", "function"}, {"d", "panel_tabbar"}, {"status", "series"}};

// Adds the summary and courseware tabs after the series tab, which makes the summary index 1 in
// the tests below.
void offerSummaryAndCourse() {
    pelk::store().dispatch(pelk::AISummaryUpdateAction{.forceShowEntry = true});
    pelk::store().dispatch(pelk::CourseUpdateAction{.forceShowEntry = true});
}

TEST_F(SidePanel, InTheNormalStyleTheHandleShowsOnlyWithTheControlsAtTheVideosRightEdge) {
    openAndPlay({1200, 678});
    ASSERT_TRUE(handle()->hasHandle());
    // The picture's area is the window less its last pixel.
    EXPECT_EQ(handle()->geometry(), QRect(1199 - 20, (678 - 80) / 2, 20, 80));
    EXPECT_DOUBLE_EQ(handle()->arrowTurn(), 3.14) << "turned half a turn while folded";
    EXPECT_EQ(video->childAt(handle()->geometry().center()), handle());

    pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = true});
    settle();
    EXPECT_FALSE(handle()->hasHandle());
    // childAt gives the child that would receive a click at that point, so this shows that the
    // hidden handle doesn't block what lies under it.
    EXPECT_NE(video->childAt(handle()->geometry().center()), handle()) << "the video keeps the click";
}

TEST_F(SidePanel, TheHandleOpensThePanelOnTheSeriesTabAndFoldsItAgain) {
    openAndPlay({1200, 678});
    clickHandle();
    // The style changes only after the click's work has run, so the test waits for it. The
    // assertion after the wait gives the failure if the style never came.
    env.runUntil([&] { return windowState().style == WindowStyle::panel; });
    ASSERT_EQ(windowState().style, WindowStyle::panel);
    EXPECT_EQ(windowState().panelState, PanelState::series);
    // With a window 1200 px wide the panel starts at x 846 and the picture is 845 px wide, so the
    // picture's last column, and the handle's, is 844.
    EXPECT_EQ(video->sidePanel()->geometry(), QRect(video->width() - 354, 52, 354, video->height() - 52));
    EXPECT_EQ(video->playerContent()->width(), video->width() - 354 - 1) << "the video narrows";
    EXPECT_EQ(tabLabels(), QStringList{"视频"});
    EXPECT_EQ(mainPanel()->geometry(), QRect(0, 0, 354, video->sidePanel()->height()));
    EXPECT_DOUBLE_EQ(handle()->arrowTurn(), 0.0);
    // At the right edge of the picture, which keeps a pixel clear left of the panel.
    EXPECT_EQ(handle()->geometry().right(), video->width() - 354 - 2);
    EXPECT_EQ(clicks("panel_close"), std::vector<Json>{kPanelCloseSeries});

    // Faded with the controls it still takes the click in the panel style.
    pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = true});
    settle();
    // The fade has to run its full length before the opacity can be compared with exactly 0.
    testenv::clock().advance(pelk::CenterControl::kFadeMs);
    EXPECT_TRUE(handle()->hasHandle());
    EXPECT_DOUBLE_EQ(handle()->opacity(), 0.0);
    clickHandle();
    // This is the same click as the one that opened the panel. The handle toggles on the current
    // style, so now it leads back to normal.
    env.runUntil([&] { return windowState().style == WindowStyle::normal; });
    EXPECT_EQ(windowState().style, WindowStyle::normal);
    EXPECT_EQ(clicks("panel_close"), (std::vector<Json>{kPanelCloseSeries, kPanelCloseSeries}));
    EXPECT_EQ(video->playerContent()->width(), video->width() - 1) << "the video widens";
    EXPECT_FALSE(mainPanel()->page(PanelState::series)) << "the pages go with the panel";
}

TEST_F(SidePanel, ASharePreviewHasNoHandleInAnyStyle) {
    openAndPlay({1200, 678});
    markSharePreview();
    for (const WindowStyle style : {WindowStyle::normal, WindowStyle::panel}) {
        // The plain action sets the style directly in the store, without the updateWindowState
        // thunk that other tests wait for. Only the handle's reaction to the style matters here.
        pelk::store().dispatch(pelk::UpdateWindowStateAction{.style = style});
        settle();
        EXPECT_FALSE(handle()->hasHandle());
        EXPECT_NE(video->childAt(handle()->geometry().center()), handle());
    }
}

// One combination of what a video offers and the tab labels expected from it. The name becomes the
// last part of the test's name, so it must be unique and made of letters, digits or underscores.
struct OfferCase {
    const char* name;
    bool sharePreview;
    bool summaryAndCourse;
    QStringList labels;
};

class SidePanelTabs : public SidePanel, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(SidePanelTabs, AreThoseTheVideoOffersInTheirOrder) {
    const OfferCase& c = GetParam();
    openAndPlay({1200, 678});
    // A share preview takes away the series tab and the offer adds the other two, so the two flags
    // give all four combinations.
    if (c.sharePreview) markSharePreview();
    if (c.summaryAndCourse) offerSummaryAndCourse();
    pelk::store().dispatch(pelk::UpdateWindowStateAction{.style = WindowStyle::panel});
    settle();
    EXPECT_EQ(tabLabels(), c.labels);
    // The bar grows with its tabs: no tabs give a width of 0 and three give 240.
    EXPECT_EQ(tabBar()->width(), 80 * c.labels.size()) << "80 px a tab";
    EXPECT_EQ(tabBar()->geometry().top(), 12);
    EXPECT_EQ(tabBar()->height(), 40);
}

INSTANTIATE_TEST_SUITE_P(Offers, SidePanelTabs,
                         ::testing::Values(OfferCase{"nothing", true, false, {}},
                                           OfferCase{"series", false, false, {"视频"}},
                                           OfferCase{"everything", false, true, {"视频", "AI总结", "AI课件"}},
                                           OfferCase{"noSeries", true, true, {"AI总结", "AI课件"}}),
                         [](const auto& p) { return std::string(p.param.name); });

class SidePanelSwitch : public SidePanel, public ::testing::WithParamInterface<bool> {
protected:
    // Drags the pages 160 px to the left in eight steps of 20 px, which brings in the next page.
    void swipeLeft() {
        auto* pages = mainPanel()->findChild<toolkit::TabPages*>();
        const QPoint from = pages->rect().center();
        QTest::mousePress(pages, Qt::LeftButton, {}, from);
        for (int dx = 20; dx <= 160; dx += 20) {
            const QPointF at(from - QPoint(dx, 0));
            // The move event is built by hand to say that the left button is held. The first
            // button argument is NoButton because a move isn't caused by a button.
            QMouseEvent move(QEvent::MouseMove, at, pages->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(pages, &move);
        }
        // The release is at the point of the last move, so it adds no further distance.
        QTest::mouseRelease(pages, Qt::LeftButton, {}, from - QPoint(160, 0));
        settleWork();
    }
};

// The parameter picks the gesture: false clicks the tab and true swipes to it. Everything after
// the gesture is the same for both.
TEST_P(SidePanelSwitch, ToTheSummaryTabOpensItAndReportsOneClickSwitch) {
    openAndPlay({1200, 678});
    offerSummaryAndCourse();
    testenv::waitFor(pelk::store().dispatch(pelk::updateWindowState({.style = WindowStyle::panel})));
    settle();
    // Both gestures count on starting from the series tab, as the swipe moves by one page only.
    ASSERT_EQ(selectedTab(), 0);
    if (GetParam()) {
        swipeLeft();
    } else {
        clickTab(1);
    }
    env.runUntil([&] { return windowState().panelState == PanelState::document; });
    EXPECT_EQ(windowState().panelState, PanelState::document);
    // Comparing the whole vector also proves that the switch was reported once. A swipe is
    // expected with the switch type "click" too.
    EXPECT_EQ(clicks("tabbar_switch"), (std::vector<Json>{{{"c", "tabbar"},
                                                           {"d", "switch"},
                                                           {"cur", "series"},
                                                           {"to", "summary"},
                                                           {"switch_type", "click"}}}));
    EXPECT_EQ(selectedTab(), 1) << "the rebuilt bar starts on the store's tab";
}

INSTANTIATE_TEST_SUITE_P(ClickAndSwipe, SidePanelSwitch, ::testing::Values(false, true),
                         [](const auto& p) { return std::string(p.param ? "swipe" : "click"); });

// Here the change starts in the store and not in the tab bar. The selected tab must follow it, and
// no switch may be reported, since the user didn't make one on the bar.
TEST_F(SidePanel, TheStoreOpeningTheSummaryElsewhereSelectsItsTabWithoutReportingASwitch) {
    openAndPlay({1200, 678});
    offerSummaryAndCourse();
    testenv::waitFor(pelk::store().dispatch(pelk::updateWindowState({.style = WindowStyle::panel})));
    settle();
    // Kept only to compare addresses after the rebuild and never dereferenced.
    auto* before = mainPanel()->tabController();
    testenv::waitFor(pelk::store().dispatch(pelk::updateWindowState({.panelState = PanelState::document})));
    settleWork();
    EXPECT_EQ(selectedTab(), 1);
    EXPECT_NE(mainPanel()->tabController(), before) << "a new controller on each rebuild";
    EXPECT_TRUE(clicks("tabbar_switch").empty());
}

TEST_F(SidePanel, LeavingTheSummaryForTheSeriesReportsTheStayClosingFromTheSeriesNothing) {
    openAndPlay({1200, 678});
    offerSummaryAndCourse();
    testenv::waitFor(pelk::store().dispatch(pelk::updateWindowState({.style = WindowStyle::panel})));
    settle();
    clickTab(1);
    env.runUntil([&] { return windowState().panelState == PanelState::document; });
    // The stay on the summary lasts at least these 2000 ms. The waits inside clickTab add to it,
    // so the reported time is checked with a lower bound.
    testenv::clock().advance(2000);
    clickTab(0);
    env.runUntil([&] { return windowState().panelState == PanelState::series; });
    ASSERT_EQ(events("ai_summary_close").size(), 1u);
    EXPECT_EQ(events("ai_summary_close")[0]["c"], "ai_summary");
    EXPECT_GE(events("ai_summary_close")[0]["time_consuming"].get<double>(), 2000.0);
    // One switch to the summary and one back.
    EXPECT_EQ(clicks("tabbar_switch").size(), 2u);

    clickHandle();
    env.runUntil([&] { return windowState().style == WindowStyle::normal; });
    // The count is still 1 from leaving the summary earlier, so closing the panel from the series
    // tab added nothing.
    EXPECT_EQ(events("ai_summary_close").size(), 1u);
    EXPECT_TRUE(events("ai_ppt_close").empty());
}

TEST_F(SidePanel, TheNoteEntryShowsOnceCheckedAndNotWhileTheNotePanelIsOpen) {
    openAndPlay({1200, 678});
    testenv::waitFor(pelk::store().dispatch(pelk::updateWindowState({.style = WindowStyle::panel})));
    settle();
    // The steps build on each other in the store. The third sets only active, and checked stays
    // true from the second, which is why closing the note panel alone brings the entry back in the
    // fourth.
    struct Step {
        const char* name;
        pelk::NoteUpdateAction change;
        bool shown;
    };
    const Step steps[] = {
        {"before the check", {}, false},
        {"checked", {.checked = true}, true},
        {"the note panel open", {.active = true}, false},
        {"closed again", {.active = false}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        pelk::store().dispatch(step.change);
        settle();
        // Read again in each step, because the entry is null while it isn't shown.
        QWidget* entry = mainPanel()->noteEntry();
        EXPECT_EQ(entry != nullptr, step.shown);
        // The button's place works out as x 304 and y 16. Its centre is then at y 32, the middle
        // of the tab row that starts at 12 and is 40 high.
        if (entry) {
            // The 32 × 32 button keeps the right margin and the row's centre of the 20 × 20 box.
            EXPECT_EQ(entry->geometry(), QRect(354 - 18 - 32, 12 + 4, 32, 32));
        }
    }
}

TEST_F(SidePanel, TheSubPanelHoldsTheNotePageWhileItShows) {
    openAndPlay({1200, 678});
    // The sub panel itself outlives the note page, so this pointer serves both before and after
    // the page is there.
    auto* sub = video->sidePanel()->subPanel();
    testenv::waitFor(pelk::store().dispatch(
        pelk::updateWindowState({.style = WindowStyle::panel, .subPanelState = pelk::SubPanelState::note})));
    settle();
    ASSERT_TRUE(sub->notePanel());
    EXPECT_EQ(sub->notePanel()->objectName(), "NotePanel");
    EXPECT_EQ(sub->width(), 354);
    testenv::waitFor(
        pelk::store().dispatch(pelk::updateWindowState({.subPanelState = pelk::SubPanelState::none})));
    settle();
    EXPECT_FALSE(sub->notePanel());
}

}  // namespace
