/*
 * Runs the real series panel in a window and checks what the user sees, what is reported, and
 * which requests and shell messages go out. Two kinds of time are at work: cloud replies arrive in
 * real time and are awaited with settle, while spacing waits, scroll moves and bubbles follow a
 * test clock that moves only when advanced. Posted work must be drained before the widgets reflect
 * a change. Tests that may leave a page load running end it with finishLoads, so that it does not
 * reach past their end.
 */
#include "pelk_video_paly/biz/series/widgets/series_panel.h"

#include <gtest/gtest.h>

#include <QTest>

#include "pelk_video_paly/args.h"
#include "pelk_video_paly/biz/series/store/series_page_thunks.h"
#include "pelk_video_paly/biz/series/widgets/series_backup_list.h"
#include "pelk_video_paly/biz/series/widgets/series_normal_video.h"
#include "pelk_video_paly/biz/series/widgets/series_panel_headers.h"
#include "pelk_video_paly/biz/series/widgets/series_tablist.h"
#include "pelk_video_paly/biz/series/widgets/tablist_poper.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "tests/pelk_video_paly/biz/series/series_panel_env.h"
#include "toolkit/prefs/preferences.h"
#include "toolkit/ui/tween.h"

namespace pelk {
namespace series_panel_test {

using toolkit::Json;

constexpr const char* kPagePath = "/2/clouddrive/file/current/list";

class SeriesPanelTest : public testenv_series::SeriesPanelEnv {
protected:
    std::vector<Json> reports(const std::string& event, const std::string& arg1) {
        return env.events(event, arg1);
    }
    // Returns the page requests received so far, those of the opening included, so tests compare
    // against a count taken earlier.
    std::vector<fake_cloud::HttpRequest> pages() { return env.cloud.server.requestsTo(kPagePath); }
    // Lets the page loads under way end, their replies and their spacing waits.
    void finishLoads() {
        // A load is over only after its reply and the spacing wait behind it, so each round gives
        // both a chance. The bound of 50 turns a load that never ends into a failed check instead
        // of a hang.
        for (int round = 0; round < 50 && panel->isLoadingMore(); ++round) {
            // A reply comes over the loopback in real time; the spacing after it on the clock.
            try {
                // The wait throws when its time runs out. That is expected while only the spacing
                // is left, because real time cannot end it; the advance below does.
                testenv::detail::settleOnRealEvents([&] { return !panel->isLoadingMore(); }, 200);
            } catch (const std::runtime_error&) {
            }
            testenv::clock().advance(SeriesPanel::kLoadSpacingMs);
        }
        ASSERT_FALSE(panel->isLoadingMore());
    }
    // Moves the clock in small steps until `done` holds.
    void advanceUntil(const std::function<bool()>& done) {
        // Covers at most 100 steps of 10 ms, one second in all, and stops less than one step after
        // the condition came true.
        for (int step = 0; step < 100 && !done(); ++step) testenv::clock().advance(10);
        ASSERT_TRUE(done());
    }
    // Waits, handling the cloud's replies, until `done` holds.
    void settle(const std::function<bool()>& done) {
        testenv::detail::settleOnRealEvents(done, 10000);
        toolkit::drainPosted();
        // Draining runs posted work that may change the state again, so the condition has to hold
        // afterwards too.
        ASSERT_TRUE(done());
    }
    void scrollTo(double offset) {
        list().jumpTo(offset);
        toolkit::drainPosted();
    }
    // Lets a scroll to a video end: its settling wait, then the move.
    void finishScroll() {
        // The move starts only once the settling wait has ended, hence two advances. The extra
        // frame in the second lets the last step of the move land on its target.
        testenv::clock().advance(SeriesPanel::kScrollSettleMs);
        testenv::clock().advance(SeriesPanel::kScrollToMs + toolkit::Tween::kFrameMs);
        toolkit::drainPosted();
    }
};

TEST_F(SeriesPanelTest, OpensAtThePlayingVideoMarkedBlueAndReportsItsDisplayOnce) {
    open("series_thirty", "series_thirty_11");
    ASSERT_EQ(state().videoList.size(), 30u);
    ASSERT_TRUE(state().playingVideo);
    EXPECT_EQ(state().playingVideo->fid(), "series_thirty_11");
    EXPECT_EQ(panel->loadState(), SeriesPanel::LoadState::loaded);
    // The eleventh video is already in place when the panel opens; no clock is advanced here to
    // bring it there.
    EXPECT_EQ(list().offset(), 1140);
    // Gives null for a video whose row is not built, so finding the row also shows that it lies
    // near the view.
    auto* playing = list().builtVideo(*state().playingVideo);
    ASSERT_NE(playing, nullptr);
    EXPECT_TRUE(playing->isCurrent());
    ASSERT_NE(playing->playingMark(), nullptr);

    const auto shown = reports("fact.exposure", "series_display");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["data"]["c"], "series");
    EXPECT_EQ(shown[0]["data"]["d"], "display");
    EXPECT_EQ(shown[0]["data"]["is_collection"], true);
    EXPECT_EQ(shown[0]["data"]["title"], "三十集");
    const auto tab = videoManager().seriesDataSource.selectTab();
    // Without a selected tab the report falls back to a fixed title.
    EXPECT_EQ(shown[0]["data"]["tab_title"], tab ? tab->name : "选集");
}

TEST_F(SeriesPanelTest, WithoutAPlayingVideoItStartsAtTheTop) {
    // The series loads although the requested file is not in it. That leaves nothing to scroll to,
    // but the display is still reported.
    open("series_thirty", "not_in_the_series");
    EXPECT_FALSE(state().videoList.empty());
    EXPECT_EQ(list().offset(), 0);
    EXPECT_EQ(reports("fact.exposure", "series_display").size(), 1u);
}

TEST_F(SeriesPanelTest, PagesAreAskedForWithinNinetyPixelsOfAnEdgeOneLoadAtATime) {
    open("series_long", "series_long_51");
    // The list holds videos 26 to 76: the playing one with 25 on each side. The page before adds
    // 25 and makes 76, and the page after adds the last 24 and makes 100.
    ASSERT_EQ(state().videoList.size(), 51u);
    const auto asked = pages().size();

    // The limit is inclusive: 91 px from the top asks for nothing, while 90 starts a load.
    scrollTo(91);
    EXPECT_EQ(pages().size(), asked);
    EXPECT_FALSE(panel->isLoadingMore());

    scrollTo(90);
    EXPECT_TRUE(panel->isLoadingMore());
    settle([&] { return state().videoList.size() == 76u; });
    ASSERT_EQ(pages().size(), asked + 1);
    EXPECT_EQ(pages().back().queryValue("direction"), "before");
    EXPECT_EQ(pages().back().queryValue("cur_fid"), "series_long_26");
    EXPECT_EQ(state().videoList.front()->fid(), "series_long_1");
    // The reply is already in the list, yet the panel counts as loading until the spacing has
    // passed.
    testenv::clock().advance(SeriesPanel::kLoadSpacingMs);
    EXPECT_FALSE(panel->isLoadingMore());

    // Near the end: two changes 20 ms apart start one load.
    const double end = list().maxScrollExtent();
    scrollTo(end - 90);
    testenv::clock().advance(20);
    scrollTo(end - 95);
    settle([&] { return state().videoList.size() == 100u; });
    EXPECT_EQ(pages().size(), asked + 2);
    EXPECT_EQ(pages().back().queryValue("direction"), "after");
    EXPECT_EQ(list().count(), 100);

    // The next load waits 100 ms after the last one ended.
    testenv::clock().advance(SeriesPanel::kLoadSpacingMs - 1);
    scrollTo(list().maxScrollExtent() - 10);
    EXPECT_EQ(pages().size(), asked + 2);
    // One more millisecond completes the spacing. A new offset follows, since it is a scroll
    // change that asks for a page.
    testenv::clock().advance(1);
    scrollTo(list().maxScrollExtent() - 20);
    EXPECT_TRUE(panel->isLoadingMore());
    settle([&] { return pages().size() == asked + 3; });
    finishLoads();
}

TEST_F(SeriesPanelTest, BackToTopShowsPastTheWindowHeightAndReturnsToTheTop) {
    open("series_thirty", "series_thirty_1");
    // The window is 720 px high and the button needs more than that: 721 shows it, 720 hides it
    // again.
    scrollTo(721);
    EXPECT_TRUE(panel->showBackTop());
    EXPECT_TRUE(panel->backTop()->isVisible());
    scrollTo(720);
    EXPECT_FALSE(panel->showBackTop());
    scrollTo(2000);
    ASSERT_TRUE(panel->backTop()->isVisible());
    QTest::mouseClick(panel->backTop(), Qt::LeftButton);
    toolkit::drainPosted();
    // Only posted work was drained and the clock stood still, so the return to the top is a jump
    // and not an animated move.
    EXPECT_EQ(list().offset(), 0);
    EXPECT_FALSE(panel->showBackTop());
    EXPECT_EQ(reports("fact.click", "series_topbutton").size(), 1u);
    // The top lies within the loading distance of the edge, so the jump may have started a page
    // load.
    finishLoads();
}

TEST_F(SeriesPanelTest, AClickedVideoIsReportedWithItsPlaceAndScrolledIntoView) {
    open("series_twenty", "series_twenty_1");
    ASSERT_EQ(state().videoList.size(), 20u);
    struct Case {
        size_t index;
        double alignment;
    };
    // The third video can be centred, while the last two of the twenty are expected against the
    // bottom edge.
    for (const auto& c : std::vector<Case>{{2, 0.5}, {18, 1.0}, {19, 1.0}}) {
        SCOPED_TRACE(c.index);
        const auto video = state().videoList[c.index];
        // Brings the row into view first, so that it gets built and can be clicked.
        list().jumpTo(list().offsetFor(int(c.index), 0.5));
        auto* row = list().builtVideo(*video);
        ASSERT_NE(row, nullptr);
        // Moves away from the expected place, so that the click has something to scroll. The check
        // below makes sure the row survived the move, as the pointer would otherwise be stale.
        list().jumpTo(c.index < 10 ? 0 : list().maxScrollExtent() - 200);
        ASSERT_EQ(list().builtVideo(*video), row);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(200, 50));
        finishScroll();
        const auto clicks = reports("fact.click", "filelist_view");
        ASSERT_FALSE(clicks.empty());
        // The reported place counts from one: index 2 is reported as 3.
        EXPECT_EQ(clicks.back()["data"]["file_pos"], c.index + 1);
        EXPECT_EQ(clicks.back()["data"]["file_id"], video->fid());
        EXPECT_EQ(list().offset(), list().offsetFor(int(c.index), c.alignment));
        if (c.alignment == 0.5) {
            // Halving the heights can round by a pixel, hence the tolerance.
            EXPECT_NEAR(row->geometry().center().y(), list().height() / 2.0, 1.0);
        } else {
            // A rectangle's bottom in Qt is its top plus its height minus one, so a row flush with
            // the list ends at height - 1.
            EXPECT_EQ(row->geometry().bottom(), list().height() - 1);
        }
    }
    finishLoads();
    testenv::clock().advance(1000);
}

TEST_F(SeriesPanelTest, AnUnbuiltBackupRowIsReachedByEstimate) {
    open("series_backup_long", "series_backup_long_1");
    auto* backup = qobject_cast<SeriesBackupList*>(panel->list());
    ASSERT_NE(backup, nullptr);
    ASSERT_EQ(state().videoList.size(), 26u);
    // The index counts from zero, so twelve videos stand before this one.
    const auto twelfth = state().videoList[12];
    ASSERT_EQ(backup->builtVideo(*twelfth), nullptr);
    env.run(panel->scrollToVideo(twelfth));
    // An unbuilt row has no measured place, so the scroll goes to an estimate, capped at the end
    // of the list when that is shorter.
    EXPECT_EQ(backup->offset(), std::min(1138.0, backup->maxScrollExtent()));

    backup->jumpTo(backup->maxScrollExtent());
    // Reaching the end can start a load, and a new page could shift the offset, so it is read only
    // after loading has ended.
    finishLoads();
    const double at = backup->offset();
    const auto fourth = state().videoList[3];
    ASSERT_EQ(backup->builtVideo(*fourth), nullptr);
    env.run(panel->scrollToVideo(fourth));
    // Towards an unbuilt row above the view the list stays where it is; the estimate serves only
    // the way down.
    EXPECT_EQ(backup->offset(), at);
}

TEST_F(SeriesPanelTest, SeeksAndSwitchesMoveTheWatchedTextOfTheListedVideoOnly) {
    open("series_thirty", "series_thirty_11");
    const auto playing = state().playingVideo;
    auto* row = list().builtVideo(*playing);
    ASSERT_NE(row, nullptr);
    panel->onWillSeekPos(300, std::nullopt);
    toolkit::drainPosted();
    EXPECT_EQ(state().playingVideo->lastPlayPos(), 300);
    // Position 300 is shown as half watched, in the row built before the seek, so the text changes
    // without the row being replaced.
    EXPECT_EQ(row->watchedText(), QString::fromUtf8("已观看 50%"));

    // A video the list does not hold changes nothing.
    const auto before = state();
    MediaSource other = videoManager().mediaSource();
    other.fid = "elsewhere";
    panel->onWillPlayVideo(other, VideoFromType::main);
    toolkit::drainPosted();
    EXPECT_EQ(state().playingVideo, before.playingVideo);
    EXPECT_EQ(state().playingVideo->lastPlayPos(), 300);

    // A listed one becomes the playing video with its own position.
    MediaSource next = videoManager().mediaSource();
    next.fid = "series_thirty_13";
    panel->onWillPlayVideo(next, VideoFromType::seriesPanel);
    toolkit::drainPosted();
    EXPECT_EQ(state().playingVideo->fid(), "series_thirty_13");
    // The row of video 11 was kept from the start of the test and has to lose its mark once 13
    // takes over.
    EXPECT_FALSE(row->isCurrent());
}

TEST_F(SeriesPanelTest, ComingBackToTheSeriesTabBringsThePlayingVideoIntoView) {
    open("series_thirty", "series_thirty_21");
    env.run(
        store().dispatch(updateWindowState({.style = WindowStyle::panel, .panelState = PanelState::series})));
    finishScroll();
    // Leaves the playing video out of view, so that a later scroll can be told from no scroll at
    // all.
    scrollTo(0);
    env.run(
        store().dispatch(updateWindowState({.style = WindowStyle::panel, .panelState = PanelState::course})));
    finishScroll();
    // Leaving for another tab must not move the list; only the return does.
    EXPECT_EQ(list().offset(), 0);

    env.run(
        store().dispatch(updateWindowState({.style = WindowStyle::panel, .panelState = PanelState::series})));
    finishScroll();
    auto* row = list().builtVideo(*state().playingVideo);
    ASSERT_NE(row, nullptr);
    // Both edges are checked, so the row has to be wholly in view, wherever in the list it ends
    // up.
    EXPECT_GE(row->geometry().top(), 0);
    EXPECT_LE(row->geometry().bottom(), list().height());

    // An update that keeps the tab leaves the list where the user put it.
    scrollTo(100);
    // The tab was series already, so this update brings no change of tab and must not undo the
    // user's scroll.
    env.run(
        store().dispatch(updateWindowState({.style = WindowStyle::panel, .panelState = PanelState::series})));
    finishScroll();
    EXPECT_EQ(list().offset(), 100);
    finishLoads();
    testenv::clock().advance(200);
}

TEST_F(SeriesPanelTest, OpenFolderPausesAndOpensTheSeriesFolder) {
    open("series_thirty", "series_thirty_11");
    QWidget* link = panel->infoHeader()->openFolderLink();
    ASSERT_TRUE(link->isVisible());
    // Opening the window has sent messages of its own, so the search begins after them.
    const auto sentBefore = env.window.shell.sent().size();
    QTest::mouseClick(link, Qt::LeftButton);
    toolkit::drainPosted();
    EXPECT_EQ(reports("fact.click", "series_folder").size(), 1u);
    bool opened = false;
    const auto& sent = env.window.shell.sent();
    for (size_t i = sentBefore; i < sent.size(); ++i) {
        const std::string text = sent[i].message.dump();
        if (text.find("jumpToSeriesFolderByIds") != std::string::npos) {
            opened = true;
            EXPECT_NE(text.find("series_thirty_11"), std::string::npos);
            // The closing quote matters: the video's fid begins with the series id, and a search
            // without quotes would match it there.
            EXPECT_NE(text.find("\"series_thirty\""), std::string::npos);
        }
    }
    EXPECT_TRUE(opened);
    env.answerShell();
}

TEST_F(SeriesPanelTest, OpenFolderOutsideASeriesOpensTheParentFolderByItsRecord) {
    env.launch(testenv::PlaybackBehaviourEnv::cloudSource("drive_v4"));
    // Parent and record are set before the panel is shown, because the panel builds its header
    // while it initialises.
    store().mutableState().video.pdirFid = "drive_dir";
    FileInfo folder;
    folder.fid = "drive_dir";
    folder.fileName = "旅行";
    videoManager().pdirFileInfo = folder;
    showPanel();
    ASSERT_TRUE(state().series);
    EXPECT_EQ(state().series->seriesName, "旅行");
    QWidget* link = panel->infoHeader()->openFolderLink();
    ASSERT_TRUE(link->isVisible());
    const auto sentBefore = env.window.shell.sent().size();
    QTest::mouseClick(link, Qt::LeftButton);
    toolkit::drainPosted();
    EXPECT_EQ(reports("fact.click", "series_folder").size(), 1u);
    std::vector<Json> opened;
    const auto& sent = env.window.shell.sent();
    for (size_t i = sentBefore; i < sent.size(); ++i) {
        const std::string text = sent[i].message.dump();
        // The series message must not go out at all here, so each new message is checked for it.
        EXPECT_EQ(text.find("jumpToSeriesFolderByIds"), std::string::npos) << "no series here";
        if (text.find("openCloudFolderWithAnchor") != std::string::npos) opened.push_back(sent[i].message);
    }
    ASSERT_EQ(opened.size(), 1u);
    const std::string text = opened[0].dump();
    // The file, its folder and the folder's name have to travel in the same message.
    for (const char* field : {R"("fid":"drive_v4")", R"("dirFid":"drive_dir")", R"("dirName":"旅行")"})
        EXPECT_NE(text.find(field), std::string::npos) << field << " in " << text;
    env.answerShell();
}

TEST_F(SeriesPanelTest, TheTabListOpensFromTheEntryAndALeafSwitchesTheList) {
    open("series_levels", "lv_a_2");
    SeriesListHeader* header = panel->listHeader();
    ASSERT_TRUE(header->entry()->isVisible());
    EXPECT_EQ(header->entryText(), QString::fromUtf8("全部"));
    EXPECT_EQ(header->chipText(), QString::fromUtf8("第一季/上/1-3"));
    QTest::mouseClick(header->entry(), Qt::LeftButton);
    toolkit::drainPosted();
    EXPECT_FALSE(panel->tabListFolded());
    EXPECT_EQ(header->entryText(), QString::fromUtf8("收起"));
    ASSERT_TRUE(panel->popTab().isShowing());
    // Null if the popup holds another kind of widget, so the assertion below guards the taps.
    auto* tablist = qobject_cast<SeriesTablist*>(panel->popTab().content());
    ASSERT_NE(tablist, nullptr);
    EXPECT_EQ(reports("fact.exposure", "series_select_panel").size(), 1u);

    // A tab with children neither closes the list nor switches.
    const auto first = tablist->columnTabs(1).front();
    ASSERT_TRUE(first->hasSubTabs);
    tablist->tapRow(first);
    toolkit::drainPosted();
    EXPECT_TRUE(panel->popTab().isShowing());
    EXPECT_TRUE(reports("fact.click", "series_tab_switch").empty());

    // A leaf closes it, reports the switch and shows its videos.
    const auto upper = first->subTabs.front();
    ASSERT_FALSE(upper->subTabs.empty());
    // The last tab under the first branch is 4-6, while 1-3 is the one selected, so the tap is a
    // real switch.
    const auto leaf = upper->subTabs.back();
    ASSERT_FALSE(leaf->hasSubTabs);
    tablist->tapRow(leaf);
    toolkit::drainPosted();
    // The list folds and the report goes out before the new videos arrive; only the chip and the
    // list below have to wait for the cloud.
    EXPECT_FALSE(panel->popTab().isShowing());
    EXPECT_TRUE(panel->tabListFolded());
    EXPECT_EQ(header->entryText(), QString::fromUtf8("全部"));
    const auto switches = reports("fact.click", "series_tab_switch");
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0]["data"]["tab_level"], 3);
    EXPECT_EQ(switches[0]["data"]["tab_before"], "第一季/上/1-3");
    EXPECT_EQ(switches[0]["data"]["tab_after"], leaf->tabPath());
    settle([&] { return header->chipText() == QString::fromStdString(leaf->tabPath()); });
    EXPECT_EQ(state().selectTab(), leaf);
    EXPECT_FALSE(state().videoList.empty());
    // The widget has to show the same entries as the state, in the same order.
    EXPECT_EQ(list().videos(), state().videoList);
}

TEST_F(SeriesPanelTest, ChoosingALeafTabPutsBackToTopAway) {
    // A short window: the three videos of the first tab scroll past its height.
    open("series_levels", "lv_a_2");
    // Back to top depends on the panel's height. At 200 px an offset of 260 is enough to show it,
    // which three videos could not reach in the full window.
    window->resize(354, 200);
    panel->setGeometry(0, 0, 354, 200);
    toolkit::drainPosted();
    ASSERT_GT(list().maxScrollExtent(), 260);
    scrollTo(260);
    ASSERT_TRUE(panel->backTop()->isVisible());

    QTest::mouseClick(panel->listHeader()->entry(), Qt::LeftButton);
    toolkit::drainPosted();
    auto* tablist = qobject_cast<SeriesTablist*>(panel->popTab().content());
    ASSERT_NE(tablist, nullptr);
    // A tab with children keeps it; a leaf puts it away before its list comes.
    const auto first = tablist->columnTabs(1).front();
    tablist->tapRow(first);
    toolkit::drainPosted();
    EXPECT_TRUE(panel->backTop()->isVisible());
    tablist->tapRow(first->subTabs.front()->subTabs.back());
    toolkit::drainPosted();
    ASSERT_GT(list().offset(), 200) << "still scrolled: the tab, not the offset, put it away";
    EXPECT_FALSE(panel->showBackTop());
    EXPECT_FALSE(panel->backTop()->isVisible());
    // The switch is still loading, so it is awaited before the test ends.
    settle([&] { return state().selectTab() == first->subTabs.front()->subTabs.back(); });
}

TEST_F(SeriesPanelTest, TheGuideBubbleShowsOncePerUserForFiveSeconds) {
    const auto preferences = [] {
        // The preferences come from a task, whose result can be read only after the posted work
        // has run.
        auto prefs = probe::observe(toolkit::Preferences::getInstance());
        toolkit::drainPosted();
        EXPECT_TRUE(prefs->succeeded());
        return *prefs->value;
    };
    // The user must be set before the panel opens, because the flag that remembers the bubble
    // carries the uid in its key.
    args().parse({"uid=u1"});
    open("series_levels", "lv_a_2");
    EXPECT_EQ(reports("fact.exposure", "tip_collection").size(), 1u);
    EXPECT_EQ(preferences()->getBool("user_guide_bubble_flag_u1"), true);

    // Another panel for the same user, as after a relaunch, shows none.
    auto again = std::make_unique<SeriesPanel>(window.get());
    again->setGeometry(0, 0, 354, 720);
    again->show();
    env.run(again->initDone());
    toolkit::drainPosted();
    EXPECT_FALSE(again->isShowingBubble());
    EXPECT_EQ(reports("fact.exposure", "tip_collection").size(), 1u);
    // The window is this panel's parent too, so it is deleted here, before the window goes.
    again.reset();

    // Another user has not seen it: five seconds from when the entry shows.
    args().parse({"uid=u2"});
    // Hiding and showing the panel makes the entry appear again, which is what has the bubble
    // considered for the new user.
    panel->hide();
    panel->show();
    advanceUntil([&] { return panel->isShowingBubble(); });
    EXPECT_EQ(reports("fact.exposure", "tip_collection").size(), 2u);
    // Shown within the last 10 ms step.
    testenv::clock().advance(SeriesPanel::kBubbleMs - 10);
    EXPECT_TRUE(panel->isShowingBubble());
    testenv::clock().advance(10);
    EXPECT_FALSE(panel->isShowingBubble());

    // It fades as soon as the entry leaves the view.
    args().parse({"uid=u3"});
    panel->hide();
    panel->show();
    advanceUntil([&] { return panel->isShowingBubble(); });
    panel->hide();
    // The bubble counts as gone at once, although its opacity still needs the fade, plus one
    // frame, to reach 0.
    EXPECT_FALSE(panel->isShowingBubble());
    testenv::clock().advance(SeriesListHeader::kBubbleFadeMs + toolkit::Tween::kFrameMs);
    EXPECT_EQ(panel->listHeader()->bubbleOpacity(), 0);
    // Runs out the five seconds that began when this bubble appeared, so that no wait of it is
    // left over.
    testenv::clock().advance(SeriesPanel::kBubbleMs);
}

}  // namespace series_panel_test
}  // namespace pelk
