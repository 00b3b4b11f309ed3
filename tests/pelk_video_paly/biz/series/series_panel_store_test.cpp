/*
 * Drives the series panel's store through its actions and thunks, without the panel widget,
 * against a scripted cloud. A test usually launches a media source, loads the video manager's
 * series or folder data, and only then dispatches refreshPanel, which copies that data into the
 * panel's state. Later steps page, switch tabs or play entries, and the checks read both the state
 * and the requests the cloud received. The application store and video manager are reached through
 * global accessors, while the panel store belongs to the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "pelk_video_paly/biz/series/store/cloud_video_series_page_actions.h"
#include "pelk_video_paly/biz/series/store/control_series_panel.h"
#include "pelk_video_paly/biz/series/store/series_page_thunks.h"
#include "pelk_video_paly/store/app_store.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"
#include "tests/pelk_video_paly/store/effects/video_manager_env.h"

namespace pelk {
namespace series_panel_store_test {

using fake_cloud::HttpAnswer;
using toolkit::Json;

constexpr const char* kTabListPath = "/1/clouddrive/series/tab/list";
// This path and the folder path below differ only in the leading number, so counting requests to
// one leaves out the other.
constexpr const char* kSeriesPagePath = "/2/clouddrive/file/current/list";
constexpr const char* kFolderPath = "/1/clouddrive/file/current/list";

std::vector<std::string> fidsOf(const std::vector<SeriesVideoPtr>& videos) {
    std::vector<std::string> out;
    for (const auto& v : videos) out.push_back(v->fid());
    return out;
}

std::vector<std::string> namesOf(const std::vector<SeriesTabPtr>& tabs) {
    std::vector<std::string> out;
    for (const auto& t : tabs) out.push_back(t->name);
    return out;
}

// Builds a folder reply. The current file travels under its own key, outside the list, and the key
// is left out altogether when cur is empty.
HttpAnswer folderAnswer(const std::vector<std::string>& fids, const std::string& cur = "") {
    Json list = Json::array();
    for (const auto& fid : fids) list.push_back({{"fid", fid}, {"file_name", fid + ".mp4"}});
    Json data = {{"list", list}};
    if (!cur.empty()) data["cur"] = {{"fid", cur}, {"file_name", cur + ".mp4"}};
    return HttpAnswer::json(Json{{"status", 200}, {"code", 0}, {"data", data}}.dump());
}

class SeriesPanelStoreTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the environment is there before
    // the panel store is made and outlasts it.
    testenv::PlaybackBehaviourEnv env;
    std::unique_ptr<VideoSeriesPageStore> panel = buildVideoSeriesPageStore();

    static Json source(const std::string& fid, const std::string& seriesId = "") {
        Json json = testenv::PlaybackBehaviourEnv::cloudSource(fid);
        if (!seriesId.empty()) json["seriesId"] = seriesId;
        return json;
    }
    // The media is set up and its series loaded, without a player.
    void openSeries(const std::string& fid, const std::string& seriesId = "series_levels") {
        env.launch(source(fid, seriesId));
        // The series is always loaded around lv_a_2, whatever fid was launched. Opening with
        // lv_b_1 therefore gives a list that lacks the current file.
        env.run(videoManager().seriesDataSource.initData(seriesId, "lv_a_2", "第2集.mp4", 0));
    }
    template <class T>
    T run(toolkit::Task<T> task) {
        // Runs the task to its end and hands back its value. A failed task is recorded as a test
        // failure and yields a default value, since a fatal assertion cannot be used in a function
        // that returns something.
        auto outcome = testenv::runOnCloud(std::move(task));
        EXPECT_TRUE(outcome->succeeded());
        if constexpr (!std::is_void_v<T>) return outcome->succeeded() ? *outcome->value : T();
    }
    const CloudVideoSeriesPageState& state() const { return panel->state(); }
};

TEST_F(SeriesPanelStoreTest, RefreshFillsTheThreeLevelsAndMarksTheCurrentFile) {
    openSeries("lv_a_2");
    run(panel->dispatch(refreshPanel()));

    EXPECT_EQ(namesOf(state().oneTabList), (std::vector<std::string>{"第一季", "第二季"}));
    EXPECT_EQ(namesOf(state().twoTabList), (std::vector<std::string>{"上", "下"}));
    EXPECT_EQ(namesOf(state().threeTabList), (std::vector<std::string>{"1-3", "4-6"}));
    EXPECT_EQ(fidsOf(state().videoList), (std::vector<std::string>{"lv_a_1", "lv_a_2", "lv_a_3"}));
    ASSERT_TRUE(state().playingVideo);
    // Compares pointers: the mark is the very entry in the list, so a change to one is seen
    // through the other.
    EXPECT_EQ(state().playingVideo, state().videoList[1]);
    ASSERT_TRUE(state().series);
    EXPECT_EQ(state().series->seriesName, "三层选集");
    EXPECT_EQ(state().selectTab()->tabPath(), "第一季/上/1-3");
}

// A file the list does not hold unmarks the entry marked before.
TEST_F(SeriesPanelStoreTest, RefreshWithoutTheCurrentFileMarksAnEntryOfAnEmptyRecord) {
    openSeries("lv_b_1");
    // Marks lv_a_1 beforehand, so that the refresh has an old mark to clear; without it an
    // untouched state could pass.
    panel->dispatch(
        PlaySeriesVideoAction{std::make_shared<CloudVideoTabSeriesVideo>(Json{{"fid", "lv_a_1"}})});
    run(panel->dispatch(refreshPanel()));

    ASSERT_TRUE(state().playingVideo);
    // No match is shown by an entry with an empty record, not by a null pointer, so readers may
    // still ask it for its fid.
    EXPECT_EQ(state().playingVideo->fid(), "");
    EXPECT_EQ(state().playingVideo->rawJson, Json::object());
    EXPECT_EQ(state().videoList.size(), 3u);
}

TEST_F(SeriesPanelStoreTest, FolderModeHeadersFollowTheParentFolder) {
    struct Case {
        std::string name;
        std::string parent;
        std::optional<std::string> folderName;
        std::optional<std::string> header;
    };
    // Parent "0" gets a fixed header without any record, while another folder needs its record for
    // a name. The last case has a record but no parent, and the record alone must not produce a
    // header.
    const std::vector<Case> cases = {
        {"the drive's root", "0", std::nullopt, "文件"},
        {"a folder with its record", "dir", "旅行", "旅行"},
        {"a folder without its record", "dir", std::nullopt, std::nullopt},
        {"no parent", "", "旅行", std::nullopt},
    };
    env.launch(source("b"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case keeps the header of the case before from passing for this
        // one's.
        panel = buildVideoSeriesPageStore();
        // The two replies cover both sides of the current file: the first brings b with c, the
        // second brings a. Joined in order they must read a, b, c.
        env.cloud.server.script("GET", kFolderPath, folderAnswer({"c"}, "b"));
        env.cloud.server.script("GET", kFolderPath, folderAnswer({"a"}));
        run(videoManager().episodeDataSource.initEpisode(CloudFileSceneInfo("b", c.parent, "b.mp4")));
        store().mutableState().video.pdirFid = c.parent;
        // The video manager outlives the loop's turns, so the folder record of an earlier case has
        // to be cleared.
        videoManager().pdirFileInfo.reset();
        if (c.folderName) {
            FileInfo folder;
            folder.fileName = c.folderName;
            videoManager().pdirFileInfo = folder;
        }
        run(panel->dispatch(refreshPanel()));

        EXPECT_EQ(fidsOf(state().videoList), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_TRUE(state().oneTabList.empty());
        ASSERT_TRUE(state().playingVideo);
        EXPECT_EQ(state().playingVideo->fid(), "b");
        EXPECT_EQ(state().series.has_value(), c.header.has_value());
        // The check above does not stop the test on a mismatch, so both values are tested again
        // before they are read.
        if (state().series && c.header) {
            EXPECT_EQ(state().series->seriesName, *c.header);
        }
    }
}

TEST_F(SeriesPanelStoreTest, LoadingMoreOfAnEmptySeriesListAsksNothing) {
    // Launching without initData leaves the list empty, so there is no first or last entry to page
    // from, and neither direction may send a request.
    env.launch(source("lv_a_2", "series_levels"));
    run(panel->dispatch(loadMoreVideo(false, nullptr)));
    run(panel->dispatch(loadMoreVideo(true, nullptr)));
    EXPECT_TRUE(env.cloud.server.requestsTo(kSeriesPagePath).empty());
    EXPECT_TRUE(state().videoList.empty());
}

TEST_F(SeriesPanelStoreTest, LoadingMoreAddsTheServicesPageToTheList) {
    openSeries("lv_a_2");
    run(panel->dispatch(refreshPanel()));
    // The fixture pages by folder: nothing follows lv_a_3 in "1-3"; a scripted page does.
    env.cloud.server.script(
        "GET", kSeriesPagePath,
        HttpAnswer::json(
            Json{{"status", 200}, {"code", 0}, {"data", {{"list", {{{"fid", "lv_a_4"}}}}}}}.dump()));
    const auto before = state().videoList;
    run(panel->dispatch(loadMoreVideo(false, nullptr)));
    EXPECT_EQ(fidsOf(state().videoList), (std::vector<std::string>{"lv_a_1", "lv_a_2", "lv_a_3", "lv_a_4"}));
    // Paging forward is anchored on the last entry held, so the service is asked for what follows
    // lv_a_3.
    EXPECT_EQ(env.cloud.server.requestsTo(kSeriesPagePath).back().queryValue("cur_fid"), "lv_a_3");
    EXPECT_EQ(before.size(), 3u);
}

TEST_F(SeriesPanelStoreTest, PlayingAnEntrySwitchesTheWindowUnlessItPlaysAlready) {
    testenv::RecordingManagerObserver switches;
    env.start(source("drive_v1", "series_trip"));
    videoManager().addObserver(&switches);
    // The next file is found by replies that arrive in real time. Waiting for it first keeps that
    // work out of the steps recorded below.
    testenv::detail::settleOnRealEvents([] { return videoManager().nextFile.has_value(); }, 10000);
    run(panel->dispatch(refreshPanel()));
    ASSERT_EQ(fidsOf(state().videoList), (std::vector<std::string>{"drive_v1", "drive_v4"}));

    // This is a new object with the playing file's fid, so the thunk has to recognise it by file
    // and not by pointer.
    run(panel->dispatch(playVideo(std::make_shared<CloudVideoTabSeriesVideo>(Json{{"fid", "drive_v1"}}))));
    EXPECT_TRUE(switches.calls.empty());

    env.run(panel->dispatch(playVideo(state().videoList[1])));
    videoManager().removeObserver(&switches);
    EXPECT_EQ(state().playingVideo, state().videoList[1]);
    ASSERT_FALSE(switches.calls.empty());
    EXPECT_EQ(switches.calls.front(), "willPlay drive_v4 VideoFromType.seriesPanel");
    // Other notifications may follow the first, but the switch itself must be announced exactly
    // once.
    EXPECT_EQ(std::count_if(switches.calls.begin(), switches.calls.end(),
                            [](const std::string& call) { return call.rfind("willPlay", 0) == 0; }),
              1);
    EXPECT_EQ(videoManager().video().fid, "drive_v4");
    EXPECT_EQ(videoManager().video().fileName, "第四集 归途.mp4");
}

TEST_F(SeriesPanelStoreTest, ATabChosenShowsItsEntriesAndNewLevelLists) {
    openSeries("lv_a_2");
    run(panel->dispatch(refreshPanel()));
    // Keeps the old tabs alive past the switch, so that the mark on the one left behind can still
    // be read.
    const auto oldThree = state().threeTabList;
    run(panel->dispatch(switchToTab(state().threeTabList.at(1))));

    EXPECT_EQ(namesOf(state().threeTabList), (std::vector<std::string>{"1-3", "4-6"}));
    EXPECT_EQ(fidsOf(state().videoList), (std::vector<std::string>{"lv_b_1", "lv_b_2", "lv_b_3"}));
    EXPECT_EQ(state().selectTab()->tabPath(), "第一季/上/4-6");
    EXPECT_FALSE(oldThree[0]->selected);
}

TEST_F(SeriesPanelStoreTest, HoveringATabLoadsItsChildrenOnlyOnce) {
    openSeries("lv_a_2");
    run(panel->dispatch(refreshPanel()));
    const auto requests = [&] { return env.cloud.server.requestsTo(kTabListPath).size(); };
    // Opening the series has already asked for tabs, so later counts are measured from here.
    const auto start = requests();

    // No children on the server, or loaded already: nothing is asked.
    const auto leaf = state().threeTabList[0];
    EXPECT_EQ(run(panel->dispatch(hoverOnTab(leaf))), leaf);
    run(panel->dispatch(hoverOnTab(state().oneTabList[0])));
    EXPECT_EQ(requests(), start);

    const auto season2 = state().oneTabList[1];
    ASSERT_TRUE(season2->subTabs.empty());
    std::vector<bool> marks;
    auto listening = season2->isLoadingValue.listen([&](bool v) { marks.push_back(v); });
    // Both hovers are dispatched before either is run to its end, so the second one meets a load
    // still under way.
    auto first = probe::observe(panel->dispatch(hoverOnTab(season2)));
    auto second = probe::observe(panel->dispatch(hoverOnTab(season2)));
    testenv::continueOnCloud(first);
    testenv::continueOnCloud(second);

    EXPECT_EQ(requests(), start + 1);
    const Json body = Json::parse(env.cloud.server.requestsTo(kTabListPath).back().body.toStdString());
    EXPECT_EQ(body["cur_fid"], "lv_a_2");
    EXPECT_EQ(namesOf(season2->subTabs), (std::vector<std::string>{"全集"}));
    EXPECT_FALSE(season2->isLoading);
    // One rise and one fall: the second hover neither restarted the loading mark nor ended it
    // early.
    EXPECT_EQ(marks, (std::vector<bool>{true, false}));
}

TEST_F(SeriesPanelStoreTest, ThePlayingEntryTakesTheClampedPosition) {
    auto entry = std::make_shared<CloudVideoTabSeriesVideo>(Json{{"fid", "x"}, {"duration", 60}});
    panel->dispatch(refreshPlayingVideo(entry, 90));
    EXPECT_EQ(state().playingVideo, entry);
    // Position 90 lies beyond the duration of 60, so the entry, updated in place, stores 60.
    EXPECT_EQ(entry->lastPlayPos(), 60);
}

TEST_F(SeriesPanelStoreTest, TheSeriesPanelOpensOnItsTabAndClosesToTheNormalStyle) {
    env.launch(source("drive_v1"));
    env.run(
        store().dispatch(updateWindowState({.style = WindowStyle::panel, .panelState = PanelState::course})));

    env.run(store().dispatch(controlSeriesPanel(true)));
    EXPECT_EQ(store().state().window.style, WindowStyle::panel);
    EXPECT_EQ(store().state().window.panelState, PanelState::series);

    // Moves to another tab while the panel is open. Had closing passed the series tab along, the
    // last check would read series instead of course.
    env.run(store().dispatch(updateWindowState({.panelState = PanelState::course})));
    env.run(store().dispatch(controlSeriesPanel(false)));
    EXPECT_EQ(store().state().window.style, WindowStyle::normal);
    // No panel value is passed: the tab stays the one last shown.
    EXPECT_EQ(store().state().window.panelState, PanelState::course);
}

}  // namespace series_panel_store_test
}  // namespace pelk
