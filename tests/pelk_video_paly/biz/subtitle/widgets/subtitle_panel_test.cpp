/*
 * Drives the subtitle button and its pop-up over a playing video with simulated pointer moves and
 * clicks, then compares what the widgets show with the store, the toast, the recorded panel events
 * and the cloud requests. Tests that bring their own tracks call openWithSlice(), which drops what
 * the video loaded, and then dispatch lists into the store; the paging test keeps the loaded files
 * instead. Delays, animations and the throttle run on the test clock, so a check on them holds
 * only once the clock has been advanced far enough.
 */
#include <gtest/gtest.h>

#include <QLayout>
#include <QScrollBar>

#include "pelk_video_paly/biz/subtitle/widgets/subtitle.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_language_select_panel.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_rows.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_scroll.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_track_panels.h"
#include "pelk_video_paly/store/user_actions.h"
#include "tests/pelk_video_paly/biz/subtitle/widgets/subtitle_screen.h"

namespace {

using pelk::Popover;
using pelk::Subtitle;
using pelk::SubtitleExtenalPanel;
using pelk::SubtitleListArrowItem;
using pelk::SubtitleMainPanel;
using PanelState = pelk::Subtitle::PanelState;

constexpr const char* kListingPath = "/1/clouddrive/file/sort/extension";

class SubtitlePanel : public testenv::SubtitleScreen {
protected:
    // Null when another level is shown as well as when the entry is missing, so a test that
    // expects no entry first asserts that the main panel is there.
    SubtitleListArrowItem* mainEntry(const char* title) const {
        auto* main = view<SubtitleMainPanel>();
        return main ? qobject_cast<SubtitleListArrowItem*>(main->entry(QString::fromUtf8(title))) : nullptr;
    }
    // The index counts rows from 0 and must be below the row count: past the end itemAt() gives
    // null, which is dereferenced here.
    static SubtitleListArrowItem* row(pelk::SubtitleScroll* list, int index) {
        return qobject_cast<SubtitleListArrowItem*>(list->column()->layout()->itemAt(index)->widget());
    }
    // Repeated pages are kept, so a page asked for twice appears twice and the list shows both how
    // many requests went out and for what.
    std::vector<std::string> listingPages() const {
        std::vector<std::string> pages;
        for (const auto& request : env.cloud.server.requestsTo(kListingPath))
            pages.push_back(request.query.queryItemValue("_page").toStdString());
        return pages;
    }
};

TEST_F(SubtitlePanel, WithoutAnySubtitleSourceTheBarHasNoButton) {
    openWithSlice();
    EXPECT_EQ(control()->size(), QSize(0, 0));
    EXPECT_TRUE(control()->testAttribute(Qt::WA_TransparentForMouseEvents));
    hoverButton();
    EXPECT_FALSE(control()->popover()->isOpen());

    // One track is enough to bring the button back from its empty size without reopening the
    // window.
    dispatch(pelk::UpdateInlineSubtitleInfoAction{.subtitleList = inlineTracks(1)});
    EXPECT_EQ(control()->buttonText(), "字幕");
    EXPECT_EQ(control()->height(), Subtitle::kHeight);
    EXPECT_GT(control()->width(), 2 * Subtitle::kPadding);
    EXPECT_TRUE(control()->isVisible());
}

TEST_F(SubtitlePanel, HoverOpensTheTrackListAndAPickedTrackLoadsWithAToast) {
    openWithSlice();
    // The track indexes 2 and 3 differ from the row positions 0 and 1, so storing the row instead
    // of the track's index would fail the test: row 1 must select index 3.
    dispatch(pelk::UpdateInlineSubtitleInfoAction{
        .subtitleList = {inlineTrack(2, "中文"), inlineTrack(3, "English")}});
    hoverButton();
    ASSERT_EQ(control()->panelState(), PanelState::Main);
    auto* main = view<SubtitleMainPanel>();
    ASSERT_TRUE(main);
    EXPECT_EQ(control()->popover()->contentGeometry().width(), 186);
    ASSERT_TRUE(main->trackList());
    EXPECT_EQ(main->trackList()->rowCount(), 2);
    EXPECT_FALSE(mainEntry("字幕设置")) << "nothing is shown yet";

    tap(row(main->trackList(), 1));
    EXPECT_EQ(pelk::store().state().videoSubtitleState.subtitleIndex, 3);
    EXPECT_EQ(toastText(), "字幕加载成功");
    EXPECT_EQ(pelk::Toast::instance().current()->duration, Subtitle::kLoadResultToastMs);
    const auto clicks = dataOf("subtitle_panel_change");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["data"]["subtitle_type"], "in");
    EXPECT_EQ(clicks[0]["data"]["subtitle_name"], "English");
    // The length of the picked name: "English" has 7 characters.
    EXPECT_EQ(clicks[0]["data"]["subtitle_name_num"], 7);
    EXPECT_EQ(clicks[0]["data"]["format"], "inline");
    EXPECT_EQ(control()->panelState(), PanelState::None) << "a pick closes the pop-up";

    // Lets the closed pop-up run out its delay and animation before the pointer comes back, so the
    // entries below are those of a fresh opening.
    leave();
    hoverButton();
    ASSERT_TRUE(mainEntry("字幕设置"));
    ASSERT_TRUE(mainEntry("关闭字幕"));
    EXPECT_TRUE(row(view<SubtitleMainPanel>()->trackList(), 1)->isSelected());
}

TEST_F(SubtitlePanel, ClosingTheSubtitleTakesItsEntriesAwayAtOnce) {
    openWithSlice();
    dispatch(pelk::UpdateInlineSubtitleInfoAction{.subtitleList = {inlineTrack(2, "中文")}});
    dispatch(pelk::UpdateExtenalSubtitleInfoAction{.subtitleList = externalFiles(2), .page = 1});
    dispatch(pelk::UpdateSubtitleSelectAction{.subtitleIndex = 2});
    hoverButton();
    // Back from the file list: the level has just changed, so the pop-up stays after
    // the click and shows what the click changed before the store has.
    tap(mainEntry("外挂字幕"));
    tap(view<SubtitleExtenalPanel>(), view<SubtitleExtenalPanel>()->headerRect().center());
    ASSERT_EQ(control()->panelState(), PanelState::Main);
    // A bare click instead of tap(), because tap() settles afterwards and the store would have
    // caught up before the checks. Up to settle() they see the control's own state: shownIndex()
    // is already -1 and both entries are gone.
    QTest::mouseClick(mainEntry("关闭字幕"), Qt::LeftButton);
    EXPECT_EQ(control()->shownIndex(), -1);
    ASSERT_TRUE(view<SubtitleMainPanel>());
    EXPECT_FALSE(mainEntry("字幕设置"));
    EXPECT_FALSE(mainEntry("关闭字幕"));
    settle();
    EXPECT_EQ(pelk::store().state().videoSubtitleState.subtitleIndex, -1);
    EXPECT_EQ(dataOf("subtitle_panel_close").size(), 1u);
}

TEST_F(SubtitlePanel, ListHeightsFollowTheWindow) {
    // Both limits work out to 38 % of the window height: 500 gives 190 and 800 gives 304.
    EXPECT_EQ(SubtitleMainPanel::listMaxHeight(500, true, true), 190);
    EXPECT_EQ(SubtitleMainPanel::listMaxHeight(800, false, false), 304);
    openWithSlice({1200, 500});
    dispatch(pelk::UpdateInlineSubtitleInfoAction{.subtitleList = inlineTracks(10)});
    dispatch(pelk::UpdateExtenalSubtitleInfoAction{.subtitleList = externalFiles(3), .page = 1});
    dispatch(pelk::UpdateSubtitleSelectAction{.subtitleIndex = 2});
    hoverButton();
    auto* main = view<SubtitleMainPanel>();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->trackList()->height(), 190);
    EXPECT_EQ(control()->popover()->offset(), Subtitle::kNarrowOffset);
    tap(mainEntry("外挂字幕"));
    auto* files = view<SubtitleExtenalPanel>();
    ASSERT_TRUE(files);
    // Three files take 126 px, less than the 190 px the ten tracks were held to in the same
    // window.
    EXPECT_EQ(files->list()->height(), 126);
    EXPECT_EQ(files->width(), 238);
    EXPECT_EQ(control()->popover()->offset(), Subtitle::kWideOffset);
}

TEST_F(SubtitlePanel, ScrollingToTheEndOfTheFilesAsksForTheNextPageUntilOneIsEmpty) {
    // Not openWithSlice(): its reset would drop the first page, which this test needs as its
    // starting point.
    openAndPlay();
    int rounds = 0;
    // The condition only counts, turning true on its 11th call, which gives the loads begun by the
    // start some turns of the loop before the cloud is settled.
    env.runUntil([&] { return ++rounds > 10; });
    testenv::settleCloudRequests();
    settle();
    // Held by reference, so the size check after a scroll reads the list as it is then, not a copy
    // of the first page.
    const auto& slice = pelk::store().state().videoSubtitleState;
    ASSERT_TRUE(slice.extenalSubtitleList);
    ASSERT_EQ(slice.extenalSubtitleList->size(), 10u) << "the first page loads with the video";
    ASSERT_EQ(listingPages(), std::vector<std::string>{"1"});

    hoverButton();
    tap(mainEntry("外挂字幕"));
    // Looks the panel up on each call instead of keeping a pointer across page loads. The ASSERT
    // inside leaves only the lambda, not the test.
    const auto scrollToEnd = [&] {
        auto* files = view<SubtitleExtenalPanel>();
        ASSERT_TRUE(files);
        QScrollBar* bar = files->list()->verticalScrollBar();
        bar->setValue(bar->maximum());
        testenv::settleCloudRequests();
        settle();
        // Past the throttle's window, so the next reach of the end may ask again.
        testenv::clock().advance(Subtitle::kLoadMoreThrottleMs + 1);
    };
    scrollToEnd();
    EXPECT_EQ(listingPages(), (std::vector<std::string>{"1", "2"}));
    // The second page adds 2 files to the first 10. A short page does not end the paging;
    // hasMore() stays true until an empty one arrives.
    EXPECT_EQ(slice.extenalSubtitleList->size(), 12u);
    EXPECT_FALSE(control()->isLoadingMore());
    EXPECT_TRUE(control()->hasMore());
    scrollToEnd();
    EXPECT_EQ(listingPages(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(control()->hasMore()) << "page 3 is empty";
    EXPECT_FALSE(control()->isLoadingMore());
    auto* bar = view<SubtitleExtenalPanel>()->list()->verticalScrollBar();
    // The bar already rests at its end, and a scroll bar set to the value it has emits no change.
    // Moving it to 0 first makes the next scroll a real one, so the missing request is due to
    // hasMore() and not to a silent bar.
    bar->setValue(0);
    scrollToEnd();
    EXPECT_EQ(listingPages().size(), 3u) << "no request after an empty page";

    // Entering the button again allows the next request.
    leave();
    hoverButton();
    EXPECT_TRUE(control()->hasMore());
    tap(mainEntry("外挂字幕"));
    scrollToEnd();
    // The request after re-entry is for page 3 again, not 4: the empty answer did not move the
    // paging on.
    EXPECT_EQ(listingPages(), (std::vector<std::string>{"1", "2", "3", "3"}));
}

TEST_F(SubtitlePanel, LeavingJustAfterALevelChangeKeepsThePopUpForThreeSeconds) {
    openWithSlice();
    dispatch(pelk::UpdateInlineSubtitleInfoAction{.subtitleList = inlineTracks(2)});
    dispatch(pelk::UpdateExtenalSubtitleInfoAction{.subtitleList = externalFiles(3), .page = 1});
    // Both rounds share one window, so each must end with the pop-up closed for the next hover to
    // open it afresh.
    for (const bool returns : {false, true}) {
        SCOPED_TRACE(returns ? "the pointer returns" : "the pointer stays away");
        hoverButton();
        tap(mainEntry("外挂字幕"));
        ASSERT_EQ(control()->panelState(), PanelState::Extenal);
        leave();
        EXPECT_EQ(control()->panelState(), PanelState::Extenal);
        EXPECT_TRUE(control()->popover()->isOpen());
        EXPECT_TRUE(control()->isExitPending());
        if (returns) {
            enterPanel();
            // The whole exit delay passes with the pointer back on the panel, and the level stays:
            // returning cancels the pending exit.
            testenv::clock().advance(Subtitle::kExitDelayMs);
            EXPECT_EQ(control()->panelState(), PanelState::Extenal);
            leave();
            EXPECT_EQ(control()->panelState(), PanelState::None) << "no level change: a leave closes it";
        } else {
            // The exit timer started with the pop-up's close delay after the leave.
            testenv::clock().advance(Subtitle::kExitDelayMs - Popover::kAnimationMs - 1);
            // leave() already ran kAnimationMs of the exit delay, so kExitDelayMs - kAnimationMs
            // was left; stopping 1 ms short shows the level still there, and the next millisecond
            // ends it.
            EXPECT_EQ(control()->panelState(), PanelState::Extenal);
            testenv::clock().advance(1);
            EXPECT_EQ(control()->panelState(), PanelState::None);
        }
        // The level is gone at once, but the pop-up counts as open until its closing animation has
        // run.
        testenv::clock().advance(Popover::kAnimationMs);
        EXPECT_FALSE(control()->popover()->isOpen());
    }
}

struct LoadResultCase {
    const char* name;
    // Sent as the event's payload unchanged; an absent key is a case of its own.
    std::map<std::string, bool> result;
    std::string toast;
};

class SubtitleLoadResult : public SubtitlePanel, public ::testing::WithParamInterface<LoadResultCase> {};

TEST_P(SubtitleLoadResult, ShowsItsToastForThreeSeconds) {
    openWithSlice();
    dispatch(pelk::UpdateInlineSubtitleInfoAction{.subtitleList = inlineTracks(1)});
    pelk::eventBus().emit("onSubtitleLoadResult", GetParam().result);
    EXPECT_EQ(toastText(), GetParam().toast);
    EXPECT_EQ(pelk::Toast::instance().current()->duration, 3000);
}

// The last case sends an empty map and expects the same toast as "Failed", so a missing "success"
// or "type_ai" counts as false. The names become part of the test names, where GoogleTest accepts
// no spaces or dashes and needs each to be unique.
INSTANTIATE_TEST_SUITE_P(
    SubtitlePanel, SubtitleLoadResult,
    ::testing::Values(LoadResultCase{"Loaded", {{"success", true}, {"type_ai", false}}, "字幕加载成功"},
                      LoadResultCase{"Failed", {{"success", false}, {"type_ai", false}}, "字幕加载失败"},
                      LoadResultCase{
                          "AILoaded", {{"success", true}, {"type_ai", true}}, "AI字幕加载成功，即将展示字幕"},
                      LoadResultCase{"AIFailed", {{"success", false}, {"type_ai", true}}, "AI字幕加载失败"},
                      LoadResultCase{"MissingKeysReadFalse", {}, "字幕加载失败"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
