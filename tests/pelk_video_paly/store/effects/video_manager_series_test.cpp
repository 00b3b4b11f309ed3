#include <gtest/gtest.h>

#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"

using pelk::videoManager;
using toolkit::Json;

namespace video_manager_series_test {

constexpr const char* kTabListPath = "/1/clouddrive/series/tab/list";

class RefreshObserver : public pelk::VideoManagerEventObserver {
public:
    std::vector<std::string> log;
    void onRefreshSeriesData(pelk::VideoEventStatus status) override {
        log.push_back(status == pelk::VideoEventStatus::begin ? "begin" : "end");
    }
};

// The fixture series "series_trip" holds two of the folder's four videos: after
// drive_v1 the series goes on with drive_v4 where the folder would play drive_v2.
class VideoManagerSeries : public ::testing::Test {
protected:
    testenv::PlaybackBehaviourEnv env;
    RefreshObserver refreshes;

    ~VideoManagerSeries() override { videoManager().removeObserver(&refreshes); }

    static Json seriesSource(const std::string& fid) {
        Json source = testenv::PlaybackBehaviourEnv::cloudSource(fid);
        source["seriesId"] = "series_trip";
        return source;
    }
    void start(const std::string& fid) {
        env.launch(seriesSource(fid));
        videoManager().addObserver(&refreshes);
        env.create();
    }
    std::vector<std::string> nextAnnouncements() const {
        std::vector<std::string> out;
        for (const auto& line : env.observer.log)
            if (line.rfind("next ", 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_F(VideoManagerSeries, AVideoOfASeriesMovesOnWithinItsSeries) {
    start("drive_v1");
    testenv::detail::settleOnRealEvents([] { return videoManager().nextFile.has_value(); }, 10000);

    ASSERT_TRUE(videoManager().nextFile);
    EXPECT_EQ((*videoManager().nextFile)["fid"], "drive_v4");
    EXPECT_EQ(refreshes.log, (std::vector<std::string>{"begin", "end"}));
    EXPECT_TRUE(env.cloud.server.requestsTo("/1/clouddrive/file/current/list").empty());
    const Json args = videoManager().statBizArgs();
    EXPECT_EQ(args["is_collection"], "1");
    EXPECT_EQ(args["collection_title"], "旅途");
    // Choices made here are remembered for the series; it has no tabs of its own.
    EXPECT_EQ(videoManager().userSelectOptionsKey(), "series_trip_series_trip");

    env.engine.reachEnd(*env.engine.lastTextureId());
    env.run(toolkit::delay(1000));
    EXPECT_EQ(videoManager().video().fid, "drive_v4");
    EXPECT_EQ(videoManager().video().from, "103003");
    EXPECT_EQ(env.others("19999", "tvplay_auto_success").size(), 1u);
}

// Until the series of the video has loaded, a prepared video has no next one; the load
// then announces it once.
TEST_F(VideoManagerSeries, ThePreparedVideoWaitsForItsSeriesBeforeItHasANextOne) {
    env.cloud.server.hold("POST", kTabListPath);
    start("drive_v1");

    const auto& log = env.observer.log;
    ASSERT_NE(std::find(log.begin(), log.end(), "prepread"), log.end());
    EXPECT_TRUE(nextAnnouncements().empty());
    EXPECT_FALSE(videoManager().nextFile);
    EXPECT_EQ(videoManager().statBizArgs()["is_collection"], "0");

    env.cloud.server.release("POST", kTabListPath);
    testenv::detail::settleOnRealEvents([] { return videoManager().nextFile.has_value(); }, 10000);
    EXPECT_EQ(nextAnnouncements(), (std::vector<std::string>{"next drive_v4"}));
}

}  // namespace video_manager_series_test
