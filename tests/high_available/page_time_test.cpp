/*
 * Checks when a page counts as painted, as showing content and as interactive, and what is sent
 * about it. Frames of chosen length on a test clock produce the points "fp", "fcp" and "tti",
 * measured from the page's start. That start is the push, or an earlier time given by the native
 * side, which the cases play through a method channel. Leaving the page or going to the background
 * closes its timings, and a "fluperf" record follows when all three points are present.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "high_available/page_time/page_time_data.h"
#include "high_available/upload_data.h"
#include "tests/high_available/support/monitor_env.h"
#include "tests/support/test_env.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/ui/painted_content.h"

using namespace ha;
using namespace monitorenv;
using toolkit::Json;

namespace {

// A type the monitor does not take for content: alone on a page it never makes the page
// interactive.
class CustomView : public QWidget {
public:
    using QWidget::QWidget;
};

const toolkit::MethodChannel& nativeSide() {
    static const toolkit::MethodChannel channel("high_available", toolkit::ChannelSide::platform);
    return channel;
}

toolkit::Task<Json> reply(std::string answer) {
    // `answer` is taken by value so that it lives in the coroutine's own frame; a reference could
    // dangle by the time the task runs.
    co_return Json(answer);
}

// The native start-time query answering `answer`.
void answerStartTime(std::string answer) {
    nativeSide().setMethodCallHandler([answer](toolkit::MethodCall) { return reply(answer); });
}

struct PageTimeTest : ::testing::Test {
    void SetUp() override {
        monitor().init({});
        root.resize(1200, 678);
        root.show();
    }
    void TearDown() override {
        settlePageTimers();
        // The channel is static and outlives the case, so its handler has to be removed or the
        // next case would receive this answer.
        nativeSide().setMethodCallHandler(nullptr);
    }
    // The points of the current page that reached the page time uploader.
    std::map<std::string, std::int64_t> points() {
        std::map<std::string, std::int64_t> out;
        // Keyed by name: a later point of the same name replaces the earlier one.
        for (const auto& p : history<PageTimePointUploadData>()) out[p->name] = p->valueMs;
        return out;
    }
    // The whole window showing the video: every point at the first frame.
    void showVideo() {
        auto* video = new VideoStandIn(&root);
        video->setGeometry(0, 0, 1200, 678);
        video->show();
    }

    RecordsFile records;
    QWidget root;
};

TEST_F(PageTimeTest, AQuietSecondMakesTheLastFrameInteractiveOnlyWhenContentShows) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> fill;
        bool interactive;
    };
    const Case cases[] = {
        {"a small line of text", [](QWidget* r) { (new QLabel("标题", r))->setGeometry(10, 10, 100, 20); },
         true},
        {"a small custom view only", [](QWidget* r) { (new CustomView(r))->setGeometry(10, 10, 100, 20); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(1200, 678);
        c.fill(&window);
        window.show();
        // Clears the interaction data alone, so that the second case does not count the first
        // one's result.
        monitor().dataCenter().clear({typeid(InteractionTimeData)});
        pushPage(c.name);
        const std::int64_t pushed = toolkit::Clock::nowMs();
        frame(&window, 16000);
        testenv::clock().advance(300);
        frame(&window, 16000);
        const std::int64_t lastFrame = toolkit::Clock::nowMs();
        // The quiet second is exact: nothing at 999 ms, the point at 1000. The moment is the end
        // of the last frame, not the end of the wait, so "tti" is 16 + 300 + 16 = 332.
        testenv::clock().advance(999);
        EXPECT_TRUE(history<InteractionTimeData>().empty());
        testenv::clock().advance(1);
        const auto tti = history<InteractionTimeData>();
        ASSERT_EQ(tti.size(), c.interactive ? 1u : 0u);
        if (c.interactive) {
            EXPECT_EQ(tti[0]->momentMs, lastFrame);
            EXPECT_EQ(points()["tti"], lastFrame - pushed);
        }
    }
}

TEST_F(PageTimeTest, AFrameCoveringMostOfTheWindowIsInteractiveAtOnce) {
    showVideo();
    pushPage("/");
    testenv::clock().advance(40);
    // The frame moves the clock by its own 10 ms, so its end lies 40 + 10 = 50 ms after the push.
    // All three points fall on it without a quiet second.
    frame(&root, 10000);
    EXPECT_EQ(points(), (std::map<std::string, std::int64_t>{{"fp", 50}, {"fcp", 50}, {"tti", 50}}));
}

TEST_F(PageTimeTest, TheEarlierOfTheToolkitAndAValidNativeStartCounts) {
    struct Case {
        const char* name;
        std::function<std::string(std::int64_t pushedMs)> answer;
        std::int64_t firstPaint;  // ms after the page's start; the frame ends 100 ms after the push
    };
    // An answer that is no positive whole number is ignored. "…ms" starts with a usable time 500
    // ms before the push, so a lenient parser would give 600. A start 50 ms after the push also
    // loses, or the paint would be at 50.
    const Case cases[] = {
        {"zero", [](std::int64_t) { return "0"; }, 100},
        {"negative", [](std::int64_t) { return "-5"; }, 100},
        {"not a number", [](std::int64_t) { return "abc"; }, 100},
        {"a number and more", [](std::int64_t p) { return std::to_string(p - 500) + "ms"; }, 100},
        {"earlier native start", [](std::int64_t p) { return std::to_string(p - 500); }, 600},
        {"later native start", [](std::int64_t p) { return std::to_string(p + 50); }, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each page is measured from its own push.
        testenv::clock().advance(1000);
        answerStartTime(c.answer(toolkit::Clock::nowMs()));
        monitor().dataCenter().clear({typeid(PageTimePointUploadData)});
        pushPage(c.name);
        // Lets the native answer arrive before the frame ends, so that the start is settled when
        // the point is computed.
        testenv::clock().flush();
        testenv::clock().advance(100);
        endFrame(&root);
        EXPECT_EQ(points()["fp"], c.firstPaint);
    }
}

TEST_F(PageTimeTest, OnlyAPageWithAllThreePointsSendsItsTimingsAndTheFirstSaysSo) {
    // Left before anything showed: a first paint only, so nothing is sent, but the
    // first-start flag is used up.
    pushPage("/empty");
    frame(&root, 10000);
    // Added after the last frame of "/empty", so that page gains no further points from it.
    showVideo();
    pushPage("/video");
    frame(&root, 10000);
    pushPage("/again");
    frame(&root, 10000);
    popPage();

    const auto lines = history<PageTimeLineUploadData>();
    // Each page left gives one line of timings, complete or not; the two complete ones also become
    // records.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->page->name, "/empty");
    EXPECT_TRUE(lines[0]->firstStart);
    EXPECT_EQ(lines[0]->timePoints.size(), 1u);
    EXPECT_FALSE(lines[1]->firstStart);

    const auto perf = records.records("fluperf");
    ASSERT_EQ(perf.size(), 2u);
    EXPECT_EQ(perf[0]["w_url"], "/video");
    EXPECT_EQ(perf[0]["wk_first_start"], "0");
    EXPECT_EQ(perf[0]["wl_fp"], "10");
    EXPECT_EQ(perf[1]["w_url"], "/again");
}

TEST_F(PageTimeTest, TheFirstCompleteFlushOfTheProcessIsTheFirstStart) {
    showVideo();
    pushPage("/");
    frame(&root, 10000);
    pushPage("/dialog");
    frame(&root, 10000);
    // Going to the background closes the page still on top, "/dialog", without a route change; "/"
    // was closed by the push.
    monitor().pushEvent(std::make_shared<AppStatusEvent>(AppStatusEventType::disappear));

    const auto perf = records.records("fluperf");
    ASSERT_EQ(perf.size(), 2u);
    EXPECT_EQ(perf[0]["w_url"], "/");
    EXPECT_EQ(perf[0]["wk_first_start"], "1");
    EXPECT_EQ(perf[1]["w_url"], "/dialog");
    EXPECT_EQ(perf[1]["wk_first_start"], "0");
}

TEST_F(PageTimeTest, APageLeftBeforeItsContentfulPaintDropsItsPoints) {
    pushPage("/");
    frame(&root, 10000);
    pushPage("/dialog");
    // Its points are gone: going to the background later has nothing of it to send.
    monitor().pushEvent(std::make_shared<AppStatusEvent>(AppStatusEventType::disappear));
    EXPECT_TRUE(records.records("fluperf").empty());
    // The one line is that of "/", closed by the push with its first paint alone. "/dialog" has
    // drawn no frame and adds none.
    ASSERT_EQ(history<PageTimeLineUploadData>().size(), 1u);
}

}  // namespace
