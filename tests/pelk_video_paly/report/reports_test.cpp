/*
 * Checks the funnel steps and business records sent while a video window launches, requests its
 * media and plays. A test picks a launch moment, calls the reporters, moves the test clock between
 * the calls and emits player events on the event bus, so the expected durations are sums of those
 * clock steps. Funnel steps are read back from the fake shell, and records from a collector on the
 * monitor. Tests that emit events call initialization() beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "high_available/performance.h"
#include "pelk_video_paly/report/launch_args.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/report/video_report.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/video_actions.h"
#include "tests/pelk_video_paly/support/custom_records.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/support/test_env.h"
#include "toolkit/core/errors.h"

using pelk::toskReport;
using pelk::videoReport;
using toolkit::Json;

namespace {

// The window launched with the given "t0" (absent when none) as a video window; the
// monitor runs and its business records are kept.
class ReportsTest : public ::testing::Test {
protected:
    // Every test calls this first, since the reader installed here supplies the launch moment. The
    // reader holds its own copy of t0 because it is asked again after this function has returned.
    void launchWith(std::optional<std::string> t0) {
        pelk::setLaunchArgReader([t0](const std::string& key) -> std::optional<std::string> {
            if (key == "t0") return t0;
            if (key == "action") return "video";
            return std::nullopt;
        });
        ha::Performance::instance().init({});
        records = std::make_unique<testenv::CustomRecords>();
    }
    void TearDown() override { shell.answerAll(); }

    // The funnel data maps the shell received, in order.
    std::vector<Json> funnel() {
        std::vector<Json> steps;
        for (const auto& request : shell.requests("fact.event")) {
            // The event name alone does not pick out the funnel, so arg1 is compared too. The step
            // itself sits one level deeper, in the data of the data.
            if (request["data"]["arg1"] == "platform_pc_kestel") steps.push_back(request["data"]["data"]);
        }
        return steps;
    }

    // A double, since steps are compared by their dumped text, where a whole number and a floating
    // one can look different.
    double now() const { return static_cast<double>(testenv::clock().nowMs()); }

    testenv::FakeShell shell;
    std::unique_ptr<testenv::CustomRecords> records;
};

// Goes down into nested arrays and objects. Only floating-point values can be NaN or infinite, so
// whole numbers, texts and nulls pass.
bool allFinite(const Json& value) {
    if (value.is_number_float()) return std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const auto& item : value) {
            if (!allFinite(item)) return false;
        }
    }
    return true;
}

TEST_F(ReportsTest, WindowExhibitCarriesTheTimeSinceLaunch) {
    // Launched 1000 ms ago, so the exhibit step carries 1000 and the close step, 250 ms later,
    // carries 1250.
    launchWith(std::to_string(testenv::clock().nowMs() - 1000));
    toskReport().winExhibitReport();
    testenv::clock().advance(250);
    toskReport().closeWinReport();

    const auto steps = funnel();
    ASSERT_EQ(steps.size(), 2u);
    // The clock has moved on since this step was sent, so its moment is now() - 250.
    EXPECT_EQ(steps[0].dump(), (Json{{"action", "window_exhibit"},
                                     {"dt_kestel", 1000.0},
                                     {"tm_kestel", now() - 250},
                                     {"open_window_type", "video"}})
                                   .dump());
    // dt_kestel counts from the launch, dt_window from the moment the window was exhibited.
    EXPECT_EQ(steps[1].dump(), (Json{{"action", "close_window"},
                                     {"dt_kestel", 1250.0},
                                     {"tm_kestel", now()},
                                     {"dt_window", 250.0},
                                     {"open_window_type", "video"}})
                                   .dump());
}

// A launch moment that is absent, not a number, or not finite.
class UnreadableLaunchMoment : public ReportsTest,
                               public ::testing::WithParamInterface<std::optional<std::string>> {};

TEST_P(UnreadableLaunchMoment, PutsNoNaNOrInfinityIntoAnyRecord) {
    launchWith(GetParam());
    toskReport().winExhibitReport();
    toskReport().apiBeforeReport("fid-1", std::nullopt);
    toskReport().initialization();
    pelk::eventBus().emit("onFirstFrame");

    const auto steps = funnel();
    // The exhibit, the request and the first frame each give a step. The launch-based duration is
    // left out of them altogether, not sent as zero or null.
    ASSERT_EQ(steps.size(), 3u);
    for (const auto& step : steps) {
        EXPECT_TRUE(allFinite(step)) << step.dump();
        EXPECT_FALSE(step.contains("dt_kestel")) << step.dump();
    }
    ASSERT_EQ(records->records.size(), 3u);
    for (const auto& record : records->records) {
        // The middle record may come with or without a cost, as long as a cost that is there is
        // finite.
        EXPECT_TRUE(!record.cost || std::isfinite(*record.cost)) << record.message;
    }
    EXPECT_FALSE(records->records[0].cost) << "window to request";
    EXPECT_FALSE(records->records[2].cost) << "launch to first frame";
}

// "1e999" has the form of a number but is too large for a double and overflows to infinity, so
// checking the form alone would not be enough.
INSTANTIATE_TEST_SUITE_P(Reports, UnreadableLaunchMoment,
                         ::testing::Values(std::nullopt, std::optional<std::string>("soon"),
                                           std::optional<std::string>("NaN"),
                                           std::optional<std::string>("1e999")));

TEST_F(ReportsTest, SetInitTimeTakesOnlyNumbers) {
    launchWith(std::nullopt);
    toskReport().setInitTime(" 1700000000000.5 ");
    EXPECT_EQ(toskReport().t0, 1700000000000.5);
    // "12abc" shows that the whole text must be a number, not just its start. "NaN", "Infinity"
    // and "0x10" are all accepted by the C function strtod, so its success alone could not decide
    // this.
    for (const char* bad : {"", "abc", "12abc", "NaN", "Infinity", "-Infinity", "0x10", "1e999"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(toskReport().setInitTime(bad), toolkit::FormatError);
        EXPECT_EQ(toskReport().t0, 1700000000000.5) << "a failed call changes nothing";
    }
}

TEST_F(ReportsTest, TheFirstFrameSendsTheFunnelStepThenPlaySuccessThenFirstFrameOnce) {
    launchWith(std::to_string(testenv::clock().nowMs()));
    // The request record takes "a.mp4" from the store, whereas the earlier window-to-request
    // record carries the path handed to apiBeforeReport().
    pelk::store().dispatch(pelk::UpdateFileInfoAction{.fid = "fid-1", .fileName = "a.mp4"});
    toskReport().initialization();
    toskReport().apiBeforeReport("fid-1", "/tmp/a.mp4");
    testenv::clock().advance(300);
    toskReport().apiInitReport();
    testenv::clock().advance(700);
    pelk::eventBus().emit("onFirstFrame");
    testenv::clock().advance(100);
    // A repeated first frame sends another video_start and another play success, now 800 ms after
    // apiInitReport() (700 + 100). The record from launch to first frame, at 1000 ms, is not sent
    // again.
    pelk::eventBus().emit("onFirstFrame");

    std::vector<std::string> actions;
    for (const auto& step : funnel()) actions.push_back(step["action"]);
    EXPECT_EQ(actions, (std::vector<std::string>{"api_before", "api_init", "video_start", "video_start"}));

    std::vector<std::pair<std::string, double>> seen;
    // -1 stands for a missing cost, which keeps it apart from the real 0 of the first record.
    for (const auto& record : records->records) seen.emplace_back(record.message, record.cost.value_or(-1));
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, double>>{{"窗口到开始请求接口", 0},
                                                                 {"接口请求耗时", 300},
                                                                 {"播放成功", 700},
                                                                 {"首次进入到播放成功", 1000},
                                                                 {"播放成功", 800}}));
    EXPECT_EQ(records->records[1].dimensions[0], "fid-1");
    EXPECT_EQ(records->records[1].dimensions[1], "a.mp4");
    EXPECT_EQ(records->records[0].dimensions[1], "/tmp/a.mp4");
}

TEST_F(ReportsTest, AClaritySwitchIsReportedUntilTheNextRequest) {
    launchWith(std::to_string(testenv::clock().nowMs()));
    videoReport().initialization();
    // Starts the measurement that ends with the first frame 400 ms later, and names the clarity
    // that the success record carries.
    videoReport().toggleImageQualityReportPre("1080P");
    testenv::clock().advance(400);
    pelk::eventBus().emit("onFirstFrame");
    // The switch is still in force after its first frame, so this error is reported as a failed
    // switch.
    pelk::eventBus().emit("onError", Json{{"code", 5}});
    // A new request ends the switch: the next error is a plain playback failure and no longer
    // names "1080P".
    videoReport().apiReportPre("fid-2", std::nullopt);
    pelk::eventBus().emit("onError", Json{{"code", 6}});

    ASSERT_GE(records->records.size(), 4u);
    const auto& success = records->records[0];
    EXPECT_EQ(success.message, "清晰度切换播放成功");
    EXPECT_EQ(success.cost, 400.0);
    EXPECT_EQ(success.dimensions[2], "1080P");
    EXPECT_EQ(records->records[2].message, "清晰度切换播放失败");
    // The error with code 6 was emitted last, so its record is the last one.
    const auto& failure = records->records.back();
    EXPECT_EQ(failure.message, "播放失败");
    EXPECT_FALSE(failure.success);
    EXPECT_EQ(failure.dimensions[2], "null") << "no clarity list";
    EXPECT_EQ(failure.dimensions[3], "null");
    EXPECT_EQ(failure.data->at("b1"), R"({"code":6})");
}

TEST_F(ReportsTest, EngineStatisticsGiveASpeedRecordAndASeekRecordWhenSeeksHappened) {
    launchWith(std::nullopt);
    // The engine's figures arrive as texts. Some are parsed, such as the speed that becomes the
    // cost 2048.5, and others are passed on as they are, such as "3" and "77".
    const Json stat = {{"a_ave_a_speed", "2048.5"}, {"an_buf_s_c", "3"},     {"an_buf_t_dur", "120"},
                       {"a_bitrate", "8192"},       {"an_ib_c", "1"},        {"a_decoder", "1"},
                       {"a_hw_fc", "77"},           {"an_seek_over_c", "0"}, {"an_seek_t_dur", "0"}};
    videoReport().reportKestelStatInfo(stat);
    // With no finished seek only the speed record is sent. An average seek time would have meant
    // dividing by zero.
    ASSERT_EQ(records->records.size(), 1u);
    const auto& speed = records->records[0];
    EXPECT_EQ(speed.category, 123);
    EXPECT_EQ(speed.cost, 2048.5);
    EXPECT_EQ(speed.dimensions[0], "3");
    EXPECT_EQ(speed.dimensions[2], "1.00");
    // A decoder value of "1" is reported as hardware decoding, and "0", further down, as software
    // decoding.
    EXPECT_EQ(speed.dimensions[4], "硬解");
    EXPECT_EQ(speed.data->at("b1"), "77");

    Json seeking = stat;
    seeking["an_seek_over_c"] = "3";
    seeking["an_seek_t_dur"] = "100";
    seeking["a_decoder"] = "0";
    videoReport().reportKestelStatInfo(seeking);
    // The second call adds two records to the first one: a speed record and, as seeks are now
    // counted, a seek record.
    ASSERT_EQ(records->records.size(), 3u);
    EXPECT_EQ(records->records[1].dimensions[4], "软解");
    const auto& seek = records->records[2];
    EXPECT_EQ(seek.category, 127);
    // The average time per seek, 100 / 3, rounded to two decimals.
    EXPECT_EQ(seek.cost, 33.33);
    EXPECT_EQ(seek.dimensions[0], "3");
    EXPECT_EQ(seek.dimensions[1], "100");
}

}  // namespace
