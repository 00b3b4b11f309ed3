/*
 * Checks the series page reducer by applying one action to a filled state and comparing the whole
 * result with an expected state. Two kinds of missing video are kept apart: a null pointer, which
 * a play action ignores, and a video built without data, whose fid is empty and which marks that
 * nothing is playing. Expected states share their video and tab objects with the input, so
 * equality does not hang on separately built objects.
 */
#include "pelk_video_paly/biz/series/store/cloud_video_series_page_reducer.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/series/store/cloud_video_series_page_actions.h"

namespace pelk {
namespace {

SeriesVideoPtr video(const std::string& fid) {
    return std::make_shared<CloudVideoTabSeriesVideo>(toolkit::Json{{"fid", fid}});
}

SeriesTabPtr tab(const std::string& id, bool selected) {
    auto t = std::make_shared<CloudVideoSeriesTab>();
    t->tabId = id;
    t->selected = selected;
    return t;
}

// The reducer has no case for this type, so it must hand the state back unchanged.
struct NotASeriesPageAction {};

class SeriesPageStateTest : public ::testing::Test {
protected:
    // Declared before filled, whose initialiser puts this same object into playingVideo and
    // videoList; members are initialised in order of declaration.
    SeriesVideoPtr playing = video("p");
    CloudVideoSeriesPageState filled{
        .series = SeriesInfo{.seriesId = "s1"},
        .playingVideo = playing,
        .oneTabList = {tab("t1", true)},
        .videoList = {video("a"), playing},
    };
};

TEST_F(SeriesPageStateTest, StartsEmpty) {
    const auto s = CloudVideoSeriesPageState::initialState();
    EXPECT_FALSE(s.series);
    EXPECT_FALSE(s.playingVideo);
    EXPECT_TRUE(s.oneTabList.empty() && s.twoTabList.empty() && s.threeTabList.empty());
    EXPECT_TRUE(s.videoList.empty());
    EXPECT_FALSE(s.selectTab());
}

// The search goes by depth, not by list position: with tab 2 selected on the second level and only
// an unselected y on the third, the answer is 2. Without a selected tab the result is null.
TEST_F(SeriesPageStateTest, SelectTabIsTheDeepestSelectedLevel) {
    auto one = tab("1", true);
    auto two = tab("2", true);
    auto three = tab("3", true);
    struct Case {
        const char* name;
        std::vector<SeriesTabPtr> one, two, three;
        SeriesTabPtr expected;
    };
    const Case cases[] = {
        {"three levels", {tab("x", false), one}, {two}, {tab("y", false), three}, three},
        {"third level unselected", {one}, {two}, {tab("y", false)}, two},
        {"first level only", {tab("x", false), one}, {}, {}, one},
        {"nothing selected", {tab("x", false)}, {tab("y", false)}, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s =
            CloudVideoSeriesPageState{.oneTabList = c.one, .twoTabList = c.two, .threeTabList = c.three};
        EXPECT_EQ(s.selectTab(), c.expected);
    }
}

TEST_F(SeriesPageStateTest, PlaySeriesVideoMarksTheEntryAndKeepsTheRest) {
    const auto next = video("n");
    const auto s = cloudVideoSeriesPageReducers(filled, PlaySeriesVideoAction{next});
    // A copy with one field changed, so an unwanted change to another compared field fails the
    // test too.
    auto expected = filled;
    expected.playingVideo = next;
    EXPECT_EQ(s, expected);
}

TEST_F(SeriesPageStateTest, PlayingNoEntryKeepsTheEntryPlaying) {
    // Only the "nothing playing" marker unmarks an entry.
    EXPECT_EQ(cloudVideoSeriesPageReducers(filled, PlaySeriesVideoAction{nullptr}), filled);
}

TEST_F(SeriesPageStateTest, UpdateStateReplacesTheWholeState) {
    // The "nothing playing" marker is how a thunk unmarks an entry through a whole state.
    const auto marker = std::make_shared<CloudVideoTabSeriesVideo>();
    // Only playingVideo is set, so the series, tabs and videos of the filled state must vanish
    // rather than be merged in.
    const auto replacement = CloudVideoSeriesPageState{.playingVideo = marker};
    const auto s = cloudVideoSeriesPageReducers(filled, UpdateStateAction{replacement});
    EXPECT_EQ(s, replacement);
    EXPECT_EQ(s.playingVideo->fid(), "");
}

TEST_F(SeriesPageStateTest, OtherActionsLeaveTheStateAlone) {
    EXPECT_EQ(cloudVideoSeriesPageReducers(filled, NotASeriesPageAction{}), filled);
}

}  // namespace
}  // namespace pelk
