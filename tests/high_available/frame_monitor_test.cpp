/*
 * Checks the path from drawn frames to monitor data and records, on a test clock and with frames
 * of chosen length. A frame becomes raw frame data; once a pointer went down on the current page
 * it also carries scroll offsets and feeds jank detection and the page's histogram. The last cases
 * drive ScrollSampler directly, to pin down how often it walks the widget tree and which
 * scrollables it keeps.
 */
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include "high_available/binding/frame_timings.h"
#include "high_available/frame/frame_data.h"
#include "high_available/frame/scroll_sampler.h"
#include "high_available/processors/frame_processors.h"
#include "tests/high_available/support/monitor_env.h"
#include "tests/support/test_env.h"

using namespace ha;
using namespace monitorenv;

namespace {

struct FrameMonitorTest : ::testing::Test {
    void SetUp() override {
        monitor().init({});
        pushPage("/");
    }
    void TearDown() override { settlePageTimers(); }
    RecordsFile records;
    ListWindow window;
};

TEST_F(FrameMonitorTest, AFrameLastsFromItsBeginningToItsEnd) {
    frame(&window.root, 40000);
    frame(&window.root, 16000);
    const auto frames = history<RawFrameData>();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->durationUs, 40000);
    EXPECT_EQ(frames[1]->durationUs, 16000);
}

TEST_F(FrameMonitorTest, NothingIsSampledBeforeTheFirstPointerDownAfterARouteChange) {
    // This pointer down belongs to the old page: the push that follows closes sampling again, so
    // the frames and timing reports below leave no sampled data.
    touch();
    pushPage("/dialog");
    for (int i = 0; i < 3; ++i) frame(&window.root, 16000);
    testenv::clock().advance(1500);
    FrameTimings::instance().report({16000, 0});
    FrameTimings::instance().report({16000, 0});

    // Raw frames are still recorded before the touch, but without offsets; the sampled kinds are
    // missing altogether.
    for (const auto& f : history<RawFrameData>()) EXPECT_FALSE(f->offsets.has_value());
    EXPECT_TRUE(history<FrameData>().empty());
    EXPECT_TRUE(history<FrameTimingData>().empty());

    touch();
    frame(&window.root, 16000);
    window.scrollTo(300);
    frame(&window.root, 16000);
    testenv::clock().advance(1100);
    FrameTimings::instance().report({16000, 0});

    const auto touched = history<FrameData>();
    // The two frames drawn after the touch, one on each side of the scroll from 0 to 300.
    ASSERT_EQ(touched.size(), 2u);
    ASSERT_TRUE(touched[0]->offsets.has_value());
    EXPECT_EQ(touched[0]->offsets->begin()->second, 0.0);
    EXPECT_EQ(touched[1]->offsets->begin()->second, 300.0);
    const auto timings = history<FrameTimingData>();
    ASSERT_EQ(timings.size(), 1u);
    // A batch of timings carries the offsets at its start and at its end, from which scrolling
    // during the batch can be told.
    EXPECT_EQ(timings[0]->startOffsets->begin()->second, 0.0);
    EXPECT_EQ(timings[0]->endOffsets->begin()->second, 300.0);
}

// One run of frames, with the number of jank frames and of "fpsblock" records it must produce.
struct JankCase {
    const char* name;
    std::vector<std::int64_t> durationsUs;
    std::size_t jankFrames;
    std::size_t blocks;
};

struct JankWindow : FrameMonitorTest, ::testing::WithParamInterface<JankCase> {};

TEST_P(JankWindow, OpensAboveTwoIntervalsAndClosesAtAFastFrameAfter100ms) {
    touch();
    for (const auto d : GetParam().durationsUs) frame(&window.root, d);
    EXPECT_EQ(history<JankData>().size(), GetParam().jankFrames);
    const auto blocks = records.records("fpsblock");
    ASSERT_EQ(blocks.size(), GetParam().blocks);
    if (blocks.empty()) return;
    // Three frames of 40 ms: 3 × 60 / (3 + 6); the list stood still at 0.
    EXPECT_EQ(blocks[0]["wl_fps"], "20.0");
    // Matches the offset alone, so the check does not depend on the key under which the list is
    // stored.
    const std::string offsets = blocks[0]["wk_start_offset"];
    EXPECT_NE(offsets.find(": 0.0}"), std::string::npos) << offsets;
}

// 33333 µs is still no jank, 33334 µs is. Three frames of 40 ms last 120 ms, so the fast frame
// closes a block; 40 + 50 = 90 ms is too short for one. The closing frame stays out of the rate:
// counting it would give 4 × 60 / (4 + 6) = 24, not 20.
INSTANTIATE_TEST_SUITE_P(Frames, JankWindow,
                         ::testing::Values(JankCase{"exactly_33333us", {33333, 10000, 10000}, 0, 0},
                                           JankCase{"just_above", {33334, 10000}, 1, 0},
                                           JankCase{"closed_after_120ms", {40000, 40000, 40000, 10000}, 3, 1},
                                           JankCase{"fast_frame_at_90ms", {40000, 50000, 10000}, 2, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FrameMonitorTest, FrameTimingSamplesTakeTheLongerOfBuildAndRaster) {
    // The longer parts are 16000 and 40000 µs. The second drops 2 frames, so the rate is 2 × 60 /
    // (2 + 2) = 30. Offset 1 moving from 0 to 8 marks the sample as scrolling.
    monitor().dataCenter().push(std::make_shared<FrameTimingData>(
        std::vector<FrameTiming>{{16000, 0}, {0, 40000}}, ScrollOffsets{{1, 0.0}}, ScrollOffsets{{1, 8.0}}));
    const auto samples = history<FrameFpsUploadData>();
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_DOUBLE_EQ(samples[0]->fps, 30.0);
    EXPECT_TRUE(samples[0]->scrolling);
}

TEST_F(FrameMonitorTest, ThePagesFrameHistogramIsNeverSent) {
    touch();
    frame(&window.root, 16000);
    frame(&window.root, 50000);
    pushPage("/dialog");
    frame(&window.root, 16000);

    // Leaving the first page yields its histogram as data, so the loop below proves that it was
    // produced and yet not written as a record.
    ASSERT_EQ(history<FrameBucketUploadData>().size(), 1u);
    for (const auto& record : records.all()) {
        const std::string type = record["logType"];
        EXPECT_TRUE(type == "flupv" || type == "fpsblock") << type;
    }
}

TEST(ScrollSampler, WalksTheTreeAtMostTenTimesPerRouteThenOnlyReadsTrackedPositions) {
    Performance::instance();
    QWidget root;
    root.resize(1200, 678);
    root.show();
    ScrollSampler sampler;
    sampler.onEvent(RouterEvent(RouterEventType::push));

    // More calls than the limit allows: the count stops at kMaxScans, as each fruitless call would
    // otherwise walk the whole tree on every frame.
    for (int i = 0; i < 15; ++i) EXPECT_FALSE(sampler.getScrollOffset(&root).has_value());
    EXPECT_EQ(sampler.scanCount(), ScrollSampler::kMaxScans);

    // Past the limit a new list goes unseen until the next route change.
    auto* first = new QScrollArea(&root);
    first->setGeometry(0, 0, 600, 600);
    first->show();
    EXPECT_FALSE(sampler.getScrollOffset(&root).has_value());
    // A pop renews the allowance just as a push does, so the next call walks again, finds the list
    // and stands at 1.
    sampler.onEvent(RouterEvent(RouterEventType::pop));
    ASSERT_TRUE(sampler.getScrollOffset(&root).has_value());
    EXPECT_EQ(sampler.scanCount(), 1);

    // Once found, a second list is not looked for: only the tracked one is read.
    auto* second = new QScrollArea(&root);
    second->setGeometry(600, 0, 600, 600);
    second->show();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sampler.getScrollOffset(&root)->size(), 1u);
    EXPECT_EQ(sampler.scanCount(), 1);

    // A tracked list that goes away makes the next frame walk again.
    first->hide();
    // An empty map, not a missing one: the sampler was tracking a list and finds it gone during
    // this call.
    EXPECT_TRUE(sampler.getScrollOffset(&root)->empty());
    const auto again = sampler.getScrollOffset(&root);
    ASSERT_EQ(again->size(), 1u);
    // Still 1 after another walk, so the count did not carry on from the earlier one.
    EXPECT_EQ(sampler.scanCount(), 1);
}

TEST(ScrollSampler, KeepsOnlyScrollablesOfAQuarterOfTheWindowBothWays) {
    QWidget root;
    root.resize(1200, 678);
    auto* low = new QScrollArea(&root);
    low->setGeometry(0, 0, 300, 100);
    auto* tall = new QScrollArea(&root);
    tall->setGeometry(0, 200, 300, 170);
    auto* hidden = new QScrollArea(&root);
    hidden->setGeometry(0, 0, 1200, 678);
    hidden->hide();
    root.show();

    // `low` fails on height, 100 × 4 < 678, while `tall` just passes with 680. `hidden` fills the
    // window but does not count while it is not visible.
    const auto found = getScrollRenderObject(&root);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], tall);
}

}  // namespace
