/*
 * Checks the reducer behind the episode list: an update replaces the list, sets the fid only when
 * the action carries one, and turns auto play on. Other actions return the slice as it was.
 */
#include "pelk_video_paly/biz/episode/episode_list_reducer.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/biz/episode/episode_list_actions.h"

namespace pelk {
namespace {

CloudEpisodeFileInfo entry(const std::string& fid) {
    return CloudEpisodeFileInfo::fromJson({{"fid", fid}, {"file_name", fid + ".mp4"}});
}

struct NotAEpisodeListAction {};

TEST(EpisodeListReducerTest, StartsEmptyWithAutoPlayOn) {
    const auto s = EpisodeListState::initialState();
    EXPECT_EQ(s.fid, "");
    EXPECT_TRUE(s.list.empty());
    EXPECT_TRUE(s.enableAutoPlay);
}

TEST(EpisodeListReducerTest, UpdateReplacesListAndKeepsFidWhenAbsent) {
    // Auto play starts as off, so that the check for true below proves that the update switched it
    // on.
    EpisodeListState old{.fid = "old", .list = {entry("a"), entry("b")}, .enableAutoPlay = false};

    struct Case {
        const char* name;
        // No value means keep the old fid, while an empty string is a value and overwrites it.
        std::optional<std::string> fid;
        std::vector<CloudEpisodeFileInfo> list;
        std::string expectedFid;
    };
    const Case cases[] = {
        {"with fid", "preview", {}, "preview"},
        {"without fid", std::nullopt, {entry("c")}, "old"},
        {"empty fid is a fid", "", {entry("c")}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = episodeListReducer(old, EpisodeUpdateListAction{c.fid, c.list});
        EXPECT_EQ(s.fid, c.expectedFid);
        // The sizes must match before the loop, which indexes both lists.
        ASSERT_EQ(s.list.size(), c.list.size());
        for (std::size_t i = 0; i < c.list.size(); ++i) EXPECT_EQ(s.list[i].fid, c.list[i].fid);
        EXPECT_TRUE(s.enableAutoPlay);
    }
}

TEST(EpisodeListReducerTest, OtherActionsLeaveTheSliceAlone) {
    // The fields differ from the initial state, so a reducer that reset the slice would be caught.
    EpisodeListState old{.fid = "f", .list = {entry("a")}, .enableAutoPlay = false};
    EXPECT_EQ(episodeListReducer(old, NotAEpisodeListAction{}), old);
}

}  // namespace
}  // namespace pelk
