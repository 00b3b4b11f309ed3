/*
 * Checks two page measurements, the scrolling frame rate with its jank time and the blank-page
 * check, by feeding the monitor synthetic routes, touches and frames. Time moves only when a test
 * advances the fake clock, so durations and deadlines are exact. Results are read from the data
 * center's history or from the records file that the uploader writes. Each fixture initialises the
 * monitor in SetUp and lets pending page timers run out in TearDown, so that they do not fire in a
 * later test.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <functional>

#include "high_available/frame/frame_data.h"
#include "high_available/recorders/blank_recorder.h"
#include "tests/high_available/support/monitor_env.h"
#include "tests/support/test_env.h"

using namespace ha;
using namespace monitorenv;

namespace {

struct ScrollTest : ::testing::Test {
    void SetUp() override {
        monitor().init({});
        // A root page stays at the bottom of the stack, so popping a test's own page still leaves
        // a current page.
        pushPage("/");
    }
    void TearDown() override { settlePageTimers(); }
    // Puts a rate sample straight into the data center, so the average depends on chosen numbers
    // and not on the frames drawn.
    void frameRateSample(double fps) {
        auto sample = std::make_shared<FrameFpsUploadData>();
        sample->fps = fps;
        monitor().dataCenter().push(sample);
    }
    // One touched frame that moves the list, then one of `durationUs` that moves it again.
    void scrollFor(std::int64_t durationUs) {
        touch();
        frame(&window.root, 16000);
        // Moves relative to the current value, so repeated calls within one test keep changing the
        // offset. The change falls between the two frames, which makes the second one a scrolling
        // frame.
        window.scrollTo(window.list->verticalScrollBar()->value() + 100);
        frame(&window.root, durationUs);
    }
    // Members are built before SetUp runs, so the uploader inside already exists when the monitor
    // is initialised.
    RecordsFile records;
    ListWindow window;
};

TEST_F(ScrollTest, AFrameScrollsOnlyWhenATrackedPositionMovedAndTheSetKeptItsSize) {
    struct Case {
        const char* name;
        std::optional<ScrollOffsets> previous;
        std::optional<ScrollOffsets> current;
        bool scrolls;
    };
    const Case cases[] = {
        {"one list moved", ScrollOffsets{{1, 0.0}}, ScrollOffsets{{1, 40.0}}, true},
        {"nothing moved", ScrollOffsets{{1, 40.0}, {2, 0.0}}, ScrollOffsets{{1, 40.0}, {2, 0.0}}, false},
        {"two lists, then three after a rescan", ScrollOffsets{{1, 0.0}, {2, 0.0}},
         ScrollOffsets{{1, 50.0}, {2, 10.0}, {3, 0.0}}, false},
        {"no offsets before", std::nullopt, ScrollOffsets{{1, 40.0}}, false},
        {"a list replaced by another", ScrollOffsets{{1, 0.0}}, ScrollOffsets{{2, 40.0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the offsets to compare with. This frame can itself scroll against the previous
        // case: the third case starts at 0 for list 1, where the second ended at 40. Hence the
        // clear before the frame under test.
        monitor().dataCenter().push(std::make_shared<FrameData>(16000, c.previous));
        monitor().dataCenter().clear({typeid(ScrollData)});
        monitor().dataCenter().push(std::make_shared<FrameData>(20000, c.current));
        const auto scrolled = history<ScrollData>();
        ASSERT_EQ(scrolled.size(), c.scrolls ? 1u : 0u);
        if (c.scrolls) {
            // The time belongs to the later frame, 20000, not to the 16000 of the frame it is
            // compared with.
            EXPECT_EQ(scrolled[0]->durationUs, 20000);
        }
    }
}

TEST_F(ScrollTest, TheLeftPageSendsItsAverageRateAndJankTime) {
    struct Case {
        const char* name;
        std::function<void()> leave;
        std::string reportedPage;
    };
    const Case cases[] = {
        {"push", [] { pushPage("/dialog"); }, "/list"},
        {"pop", [] { popPage(); }, "/list"},
        {"background", [] { appDisappears(); }, "/list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pushPage("/list");
        // The samples average to (60 + 40) / 2 = 50.0.
        frameRateSample(60.0);
        frameRateSample(40.0);
        // 45 ms of scrolling, of which a 45 ms frame is jank; 16 ms more of scrolling.
        scrollFor(45000);
        scrollFor(16000);
        c.leave();
        auto sent = records.records("fpsavg");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["wk_scolling"], "1");
        EXPECT_EQ(sent[0]["wl_fps"], "50.0");
        // Only the 45000 µs frame is jank, giving 45 ms; the 16000 µs frames add nothing.
        EXPECT_EQ(sent[0]["c1"], "45");
        EXPECT_EQ(sent[0]["w_url"], c.reportedPage);
        // Timers run out first, so anything they write falls under the clear. The stack is then
        // unwound to the root page, as the cases leave two, no or one page above it.
        settlePageTimers();
        records.clear();
        while (monitor().pageInfoCenter().getCurPageCount() > 1) popPage();
    }
}

TEST_F(ScrollTest, APageWithNeitherScrollNorJankSendsNothingAndTheRateSamplesCarryOver) {
    pushPage("/list");
    // Nothing is sent when "/list" is left, so this sample stays and joins the next one: (60 + 30)
    // / 2 = 45.0. Dropping it at the page change would give 30.0.
    frameRateSample(60.0);
    touch();
    frame(&window.root, 16000);
    // The list does not move between the two frames and 16 ms is no jank, so there is nothing to
    // report despite the touch.
    frame(&window.root, 16000);
    pushPage("/other");
    EXPECT_TRUE(records.records("fpsavg").empty());

    frameRateSample(30.0);
    scrollFor(16000);
    popPage();
    const auto sent = records.records("fpsavg");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["wl_fps"], "45.0");
    EXPECT_EQ(sent[0]["c1"], "0");
    EXPECT_EQ(sent[0]["w_url"], "/other");
}

struct BlankTest : ::testing::Test {
    void SetUp() override {
        monitor().init({});
        root.resize(1200, 678);
        root.show();
    }
    void TearDown() override { settlePageTimers(); }
    // Counts the records written since the last clear, not those of the whole test.
    std::size_t blankPages() { return records.records("flubkpg").size(); }
    // Empty holders only: nothing a user could see.
    void drawEmptyContainers() {
        auto* frame = new QFrame(&root);
        frame->setGeometry(0, 0, 1200, 600);
        (new QWidget(frame))->setGeometry(10, 10, 300, 300);
        // Qt keeps a child added to a visible parent hidden until it is shown. The inner widget
        // appears together with its frame.
        frame->show();
    }
    RecordsFile records;
    QWidget root;
};

TEST_F(BlankTest, APageStillWithoutContentThreeSecondsAfterItsPushIsBlank) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> fill;
        std::size_t blank;
    };
    const Case cases[] = {
        {"empty containers", [](QWidget*) {}, 1},
        {"only the video",
         [](QWidget* r) {
             auto* video = new VideoStandIn(r);
             video->setGeometry(0, 0, 1200, 678);
             video->show();
         },
         0},
        {"a line of text", [](QWidget* r) { (new QLabel("加载中", r))->show(); }, 0},
        {"an empty label", [](QWidget* r) { (new QLabel(r))->show(); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass only: its destructor detaches it from the root, so the content of one
        // case cannot make the next page look filled.
        QWidget page(&root);
        page.setGeometry(0, 0, 1200, 678);
        c.fill(&page);
        page.show();
        drawEmptyContainers();
        pushPage("/page");
        frame(&root, 16000);
        // Just before the check, 3 s after the push.
        testenv::clock().advance(BlankRecorder::kCheckDelayMs - 16 - 1);
        EXPECT_EQ(blankPages(), 0u);
        // The frame took 16 ms and the advance 2983 ms, 2999 in total; this last millisecond
        // reaches the 3000 at which the check runs.
        testenv::clock().advance(1);
        EXPECT_EQ(blankPages(), c.blank);
        records.clear();
    }
}

TEST_F(BlankTest, TheCheckIsCancelledOrFindsNothingToJudge) {
    struct Case {
        // Runs about two seconds after the push, while the check is still pending.
        const char* name;
        std::function<void(QWidget&)> between;
    };
    const Case cases[] = {
        {"popped within 3 s", [](QWidget&) { popPage(); }},
        {"the app went to the background", [](QWidget&) { appDisappears(); }},
        {"the window was hidden", [](QWidget& r) { r.hide(); }},
        {"another push forgot the drawn window", [](QWidget&) { pushPage("/next"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed because the hidden-window case leaves the root hidden for the case after it.
        root.show();
        drawEmptyContainers();
        pushPage("/page");
        frame(&root, 16000);
        testenv::clock().advance(2000);
        c.between(root);
        // Advances by the full delay, which passes the deadline of "/page" and also that of
        // "/next", pushed later. The latter has had no frame since its push, so it is not judged
        // either.
        settlePageTimers();
        EXPECT_EQ(blankPages(), 0u);
        records.clear();
    }
}

}  // namespace
