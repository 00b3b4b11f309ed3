/*
 * Checks the series model on small JSON records: tabs, videos and the header of a series. Tabs are
 * read as a tree and then followed from a child back to the top. A video keeps its raw record,
 * which the getters read and setLastPlayPos writes to, so both sides are compared. The header is
 * built from a folder, from a record or as the root, and is also written back and read again.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/biz/series/model/cloud_video_series_tab.h"
#include "pelk_video_paly/biz/series/model/cloud_video_tab_series_video.h"
#include "pelk_video_paly/biz/series/model/series_info.h"
#include "tests/support/test_env.h"

namespace pelk {
namespace {

using toolkit::Json;

TEST(SeriesTabMembersTest, UniqueKeyUsesTheIdOrElseTheLevel) {
    struct Case {
        Json record;
        std::string key;
    };
    // An id is joined to the name with a dash, a level with a colon. An empty id counts as none,
    // and without id and level the part before the colon stays empty: ":S1".
    const std::vector<Case> cases = {
        {{{"tab_id", "7"}, {"name", "S1"}, {"level", 1}}, "7-S1"},
        {{{"tab_id", ""}, {"name", "S1"}, {"level", 2}}, "2:S1"},
        {{{"name", "S1"}}, ":S1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        EXPECT_EQ(CloudVideoSeriesTab::fromJson(c.record)->uniqueKey(), c.key);
    }
}

TEST(SeriesTabMembersTest, ChainAndPathFollowTheParentsUpToLevelOne) {
    // Holds the whole tree for the test, since the children refer to their parents weakly.
    const auto a = CloudVideoSeriesTab::fromJson(
        {{"name", "A"},
         {"level", 1},
         {"sub_tabs",
          Json::array({{{"name", "B"}, {"level", 2}, {"sub_tabs", {{{"name", "C"}, {"level", 3}}}}}})}});
    const auto b = a->subTabs.at(0);
    const auto c = b->subTabs.at(0);

    // The chain starts with the tab itself and climbs: C, B, A. The path names the same tabs the
    // other way round, "A/B/C".
    const auto chain = c->parentTabChain();
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0].get(), c.get());
    EXPECT_EQ(chain[1].get(), b.get());
    EXPECT_EQ(chain[2].get(), a.get());
    EXPECT_EQ(a->parentTabChain().size(), 1u);
    EXPECT_EQ(c->tabPath(), "A/B/C");
    EXPECT_EQ(b->tabPath(), "A/B");
    EXPECT_EQ(a->tabPath(), "A");
}

TEST(SeriesTabMembersTest, TheLoadingMarkTellsItsListenersOfEachChange) {
    CloudVideoSeriesTab tab;
    std::vector<bool> heard;
    auto subscription = tab.isLoadingValue.listen([&](bool v) { heard.push_back(v); });
    tab.isLoadingValue.setValue(true);
    // Setting the value it already has is no change, so three calls give two notices.
    tab.isLoadingValue.setValue(true);
    tab.isLoadingValue.setValue(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(SeriesVideoMembersTest, ThePlayPositionIsKeptWithinTheVideo) {
    struct Case {
        Json record;
        std::int64_t set;
        std::int64_t stored;
    };
    // With a duration of 100, -5 is raised to 0 and 150 is cut to 100, while 42 is stored as it
    // is. The earlier position of 30 has no influence.
    const std::vector<Case> cases = {
        {{{"duration", 100}, {"last_play_info", {{"time", 30}}}}, -5, 0},
        {{{"duration", 100}, {"last_play_info", {{"time", 30}}}}, 150, 100},
        {{{"duration", 100}, {"last_play_info", {{"time", 30}}}}, 42, 42},
        // A record without its map gets one.
        {{{"duration", 100}}, 60, 60},
        {{{"duration", 100}, {"last_play_info", "broken"}}, 60, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump() + " <- " + std::to_string(c.set));
        CloudVideoTabSeriesVideo entry(c.record);
        entry.setLastPlayPos(c.set);
        EXPECT_EQ(entry.lastPlayPos(), c.stored);
        // The position is written into the record itself; where last_play_info is missing or is a
        // text, a map takes its place first.
        EXPECT_EQ(entry.rawJson["last_play_info"]["time"], c.stored);
    }
}

TEST(SeriesVideoMembersTest, PercentAndOrientationComeFromTheRecord) {
    // Without a duration there is nothing to divide by, so the share is 0 although a position of 5
    // is recorded. Below, 50 of 200 gives 0.25.
    EXPECT_EQ(CloudVideoTabSeriesVideo(Json{{"last_play_info", {{"time", 5}}}}).playPercent(), 0.0);
    EXPECT_DOUBLE_EQ(
        CloudVideoTabSeriesVideo(Json{{"duration", 200}, {"last_play_info", {{"time", 50}}}}).playPercent(),
        0.25);

    struct Case {
        int width, height, rotate;
        bool vertical;
    };
    // A turn of 90 or 270 swaps the sides: 1920x1080 turned by 90 is shown 1080 wide and 1920
    // high, so it is vertical, and 1080x1920 turned by 90 is not.
    for (const auto& c : std::vector<Case>{{1920, 1080, 90, true},
                                           {1920, 1080, 270, true},
                                           {1920, 1080, 0, false},
                                           {1080, 1920, 0, true},
                                           {1080, 1920, 90, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "@" +
                     std::to_string(c.rotate));
        const CloudVideoTabSeriesVideo entry(
            Json{{"video_width", c.width}, {"video_height", c.height}, {"video_rotate", c.rotate}});
        EXPECT_EQ(entry.isVerticalVideo(), c.vertical);
    }
}

TEST(SeriesVideoMembersTest, GettersReadTheirKeysLeniently) {
    const CloudVideoTabSeriesVideo entry(Json{{"file_name_hl", "a<em>b</em>"},
                                              {"file_source", "upload"},
                                              {"format_type", "video/mp4"},
                                              {"file_struct", {{"k", 1}}},
                                              {"video_max_resolution", "4k"},
                                              {"preview_url", "http://p"},
                                              {"duration", "12"}});
    EXPECT_EQ(entry.hlName(), "a<em>b</em>");
    EXPECT_EQ(entry.fileSource(), "upload");
    EXPECT_EQ(entry.formatType(), "video/mp4");
    EXPECT_EQ(entry.fileStruct(), (Json{{"k", 1}}));
    EXPECT_EQ(entry.videoMaxResolution(), "4k");
    EXPECT_EQ(entry.preview_url(), "http://p");
    // The record holds the duration as the text "12", which is read as a number.
    EXPECT_EQ(entry.duration(), 12);
    // An empty record gives an empty object here, not null.
    EXPECT_EQ(CloudVideoTabSeriesVideo().lastPlayInfo(), Json::object());
}

TEST(SeriesInfoMembersTest, FolderHeadersAndTheRecordWritten) {
    testenv::clock().advance(5000);
    const auto root = SeriesInfo::root();
    EXPECT_EQ(root.seriesName, "文件");
    // The equality holds because the test clock moves when a test advances it, not by itself
    // between the two readings.
    EXPECT_EQ(root.videoUpdatedAt, toolkit::Clock::nowMs());
    EXPECT_EQ(root.title, "");

    FileInfo folder;
    folder.fileName = "旅行";
    folder.updatedAt = 1700000000000;
    const auto header = SeriesInfo::fromFileInfo(folder);
    EXPECT_EQ(header.seriesName, "旅行");
    EXPECT_EQ(header.videoUpdatedAt, 1700000000000);
    // A folder without an update time gives 0, not the current time as the root does.
    EXPECT_EQ(SeriesInfo::fromFileInfo(FileInfo{}).videoUpdatedAt, 0);

    const Json record = {{"series_id", "s1"},      {"series_name", "剧"},          {"source", "qq"},
                         {"file_num", 3},          {"play_progress", "p"},         {"update_progress", "u"},
                         {"video_updated_at", 5},  {"series_name_hl", {{"a", 1}}}, {"dir_fid", "d"},
                         {"series_cover_url", "c"}};
    const Json written = SeriesInfo::fromJson(record).toJson();
    // Each key given must come back unchanged. The written record has more keys than that: title
    // repeats the series name and count the file number, 3.
    for (const auto& [key, value] : record.items()) EXPECT_EQ(written[key], value) << key;
    EXPECT_EQ(written["title"], "剧");
    EXPECT_EQ(written["count"], 3);
    // The added keys do not disturb reading: the written record gives an equal header again.
    EXPECT_EQ(SeriesInfo::fromJson(written), SeriesInfo::fromJson(record));
}

}  // namespace
}  // namespace pelk
