/*
 * Tests the progress bar divided into AI chapters, from its arithmetic up to mouse input in a
 * playing window. Chapters come in milliseconds and the duration in seconds, and summaryBlocks
 * turns them into blocks measured in percent of the duration. The bar draws segments from these
 * blocks and finds the block under the pointer for its card. The plain tests call these functions
 * directly, while the SectionedBar tests put chapters in the store and wait for the toolbar to
 * switch to the sectioned bar.
 */
#include "pelk_video_paly/component/slider/ai_summary_slider.h"

#include <gtest/gtest.h>

#include <QTest>

#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/component/slider/ai_section_card.h"
#include "pelk_video_paly/component/slider/ai_summary_block.h"
#include "pelk_video_paly/component/slider/video_sliders.h"
#include "tests/pelk_video_paly/widgets/toolbar/toolbar_screen.h"

using pelk::AISectionSummary;
using pelk::AiSummarySlider;
using pelk::summaryBlocks;

namespace {

// The id is part of the headline, so a test can tell from a card's text which chapter it shows.
AISectionSummary chapter(const char* id, std::int64_t startMs, std::int64_t endMs) {
    return {
        .id = id, .start = startMs, .end = endMs, .headline = std::string("标题") + id, .summary = "摘要"};
}

TEST(AiSummarySegments, ChaptersAndTheStretchesBetweenThem) {
    struct Segment {
        double start;
        double end;
        bool chapter;
    };
    struct Case {
        const char* name;
        std::vector<AISectionSummary> chapters;
        std::int64_t durationSeconds;
        std::vector<Segment> segments;
    };
    // In the first case 60000 ms of 600 s is 10 percent and 300000 ms is 50. The chapters touch at
    // 50, so no stretch lies between them, only one before and one after. An end of 700 s would be
    // past 100 percent and is cut there. A duration of 0 gives no blocks at all.
    const Case cases[] = {
        {"TwoChaptersInTenMinutes",
         {chapter("a", 60000, 300000), chapter("b", 300000, 540000)},
         600,
         {{0, 10, false}, {10, 50, true}, {50, 90, true}, {90, 100, false}}},
        {"AnEndPastTheVideoIsClamped", {chapter("a", 0, 700000)}, 600, {{0, 100, true}}},
        {"NoChaptersIsOneStretch", {}, 600, {{0, 100, false}}},
        {"NothingBeforeTheDurationIsKnown", {chapter("a", 0, 1000)}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto blocks = summaryBlocks(c.chapters, c.durationSeconds);
        // Fatal on a mismatch, because the loop uses the same index for both lists.
        ASSERT_EQ(blocks.size(), c.segments.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_DOUBLE_EQ(blocks[i].start, c.segments[i].start);
            EXPECT_DOUBLE_EQ(blocks[i].end, c.segments[i].end);
            EXPECT_EQ(blocks[i].chapter.has_value(), c.segments[i].chapter);
        }
    }
    // Block 0 is the stretch before the chapter, so the chapter itself is at index 1.
    EXPECT_EQ(summaryBlocks({chapter("a", 60000, 300000)}, 600)[1].toString(), "a [10.0:50.0]");
}

TEST(AiSummarySegments, ATooShortChapterLeavesAGapButStillHasItsCard) {
    AiSummarySlider bar;
    bar.resize(600, AiSummarySlider::kHeight);
    // The short chapter runs from 10 to about 10.33 percent, which is 2 px on a bar of 600 px, no
    // more than the gap a drawn segment leaves. The four blocks are the stretch before, the two
    // chapters and the stretch after.
    const auto blocks = summaryBlocks({chapter("short", 60000, 62000), chapter("long", 62000, 300000)}, 600);
    ASSERT_EQ(blocks.size(), 4u);
    const auto& tiny = blocks[1];
    ASSERT_LT(tiny.end - tiny.start, AiSummarySlider::kMinDrawnPercent);
    EXPECT_TRUE(bar.segmentBoxes(tiny).empty());
    // 10.1 percent lies inside the short chapter. The lookup goes by the blocks and not by the
    // drawn boxes, so the chapter is found although nothing is drawn for it.
    const auto* under = pelk::blockAt(blocks, 10.1);
    ASSERT_TRUE(under && under->chapter);
    EXPECT_EQ(under->chapter->id, "short");
    // A drawn segment keeps a 2 px gap to the next.
    const auto boxes = bar.segmentBoxes(blocks[2]);
    ASSERT_EQ(boxes.size(), 1u);
    // The long chapter takes 238 of the 600 seconds, so 238 px less the gap is 236. The tolerance
    // covers rounding in the percent values.
    EXPECT_NEAR(boxes[0].width(), 600 * (blocks[2].end - blocks[2].start) / 100 - 2, 1e-9);
    EXPECT_EQ(boxes[0].bottom(), 10);
}

TEST(AiSummaryCard, TheTimeBoxWidensPastTheFirstHour) {
    pelk::AiSectionCard card;
    card.setContent(30, "开场", "介绍");
    EXPECT_EQ(card.timeText(), QStringLiteral("00:30"));
    EXPECT_EQ(card.timeBoxWidth(), 32);
    // 3700 s is past the 3600 of the first hour, so the time needs room for an hour part. The
    // card's own width isn't affected by it.
    card.setContent(3700, "开场", "介绍");
    EXPECT_EQ(card.timeBoxWidth(), 46);
    EXPECT_EQ(card.width(), 400);
}

TEST(AiSummaryCard, KeepsFifteenPixelsFromTheWindowsLeftEdgeAndAtMostFiftyBeyondTheBar) {
    // A bar 100 px from the window's edge, hovered over its first pixels.
    EXPECT_EQ(AiSummarySlider::cardLeft(1, 100, 600), -85);
    // The arguments are the pointer's x on the bar, the bar's offset in the window and its width,
    // and the result is relative to the bar. A card 400 px wide is centred on the pointer: 300 -
    // 200 = 100. At 1 that would be -199, but 15 px from the window's edge is 15 - 100 = -85. At
    // 600 it would be 400, but the right end stops at 650, so the left is 250.
    EXPECT_EQ(AiSummarySlider::cardLeft(300, 100, 600), 100);
    EXPECT_EQ(AiSummarySlider::cardLeft(600, 100, 600), 250);
}

class SectionedBar : public testenv::ToolbarScreen {
protected:
    void open() {
        openAndPlay();
        // Added once the video plays, so seeks made while it opens aren't recorded. The manager is
        // given a pointer to a member of the fixture, which TearDown has to take back before the
        // fixture is destroyed.
        pelk::videoManager().addObserver(&seeks);
        auto task = std::make_shared<pelk::AISectionSummaryTask>();
        task->taskStatus = pelk::AITaskStatus::success;
        task->data = {chapter("a", 10000, 30000), chapter("b", 30000, 50000)};
        pelk::store().dispatch(
            pelk::AISummaryUpdateAction{.vmSectionSummary = pelk::VMSectionSummary{task, {}}});
        // The sectioned bar replaces the plain one some time after the dispatch, and bar() is only
        // of use to the mouse tests from then on.
        env.runUntil([&] { return toolbar()->sliders()->showsSections(); });
        ASSERT_TRUE(bar()->isVisible());
    }
    void TearDown() override {
        pelk::videoManager().removeObserver(&seeks);
        ToolbarScreen::TearDown();
    }
    AiSummarySlider* bar() const { return toolbar()->sliders()->sectionSlider(); }
    // The x is cut to a whole pixel, so the bar's real position can be slightly below the percent
    // asked for.
    QPoint at(double percent) const {
        return {static_cast<int>(bar()->width() * percent / 100), bar()->height() / 2};
    }

    struct Seeks : pelk::VideoManagerEventObserver {
        std::vector<int> seconds;
        void onWillSeekPos(int s, std::optional<pelk::SeekFrom>) override { seconds.push_back(s); }
    } seeks;
};

// The video lasts 61 s, so a tap in the middle is 30.5 s and seeks to 30, as the fraction is
// dropped.
TEST_F(SectionedBar, ATapSeeksAtOnceADragWhenItEndsWithTheCursorShown) {
    open();
    QTest::mouseClick(bar(), Qt::LeftButton, {}, at(50));
    env.settleEngine();
    EXPECT_EQ(seeks.seconds, std::vector<int>{30});

    QTest::mousePress(bar(), Qt::LeftButton, {}, at(10));
    QTest::mouseMove(bar(), at(20));
    QTest::mouseMove(bar(), at(25));
    EXPECT_TRUE(bar()->isDragging());
    // The cursor fades in during the drag and is fully opaque only after this time.
    testenv::clock().advance(AiSummarySlider::kCursorInMs);
    EXPECT_DOUBLE_EQ(bar()->cursorOpacity(), 1.0);
    EXPECT_EQ(seeks.seconds.size(), 1u) << "no seek while the drag runs";
    QTest::mouseRelease(bar(), Qt::LeftButton, {}, at(25));
    env.settleEngine();
    ASSERT_EQ(seeks.seconds.size(), 2u);
    // The expected second is worked out from the bar's own position, as the drag ends on a whole
    // pixel and not at exactly 25 percent. That is about 15 of the 61 seconds.
    EXPECT_EQ(seeks.seconds.back(), static_cast<int>(61 * bar()->position() / 100));
    testenv::expectPendingAtEnd();
}

// Of 61 s, chapter a covers about 16 to 49 percent and b about 49 to 82. So 5 is before the
// chapters, 25 is in a and 70 is in b.
TEST_F(SectionedBar, TheCardShowsOverChaptersOnlyAndReportsEachAppearance) {
    open();
    QTest::mouseMove(bar(), at(5));
    EXPECT_EQ(bar()->card(), nullptr) << "the stretch before the first chapter has no card";
    QTest::mouseMove(bar(), at(25));
    ASSERT_TRUE(bar()->card());
    EXPECT_EQ(bar()->card()->headline(), QStringLiteral("标题a"));
    settle();
    EXPECT_EQ(countOf("preview_ai_section_content"), 1);
    QTest::mouseMove(bar(), at(70));
    ASSERT_TRUE(bar()->card());
    EXPECT_EQ(bar()->card()->headline(), QStringLiteral("标题b"));
    settle();
    EXPECT_EQ(countOf("preview_ai_section_content"), 1) << "moving between chapters keeps the card";
    // The leave event is sent by hand to stand for the pointer going off the bar. It removes the
    // card, so the next move over a chapter is a new appearance and raises the count to 2.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar(), &leave);
    EXPECT_EQ(bar()->card(), nullptr);
    QTest::mouseMove(bar(), at(25));
    settle();
    EXPECT_EQ(countOf("preview_ai_section_content"), 2);
    const auto sent = dataOf("preview_ai_section_content");
    EXPECT_EQ(sent.back()["data"]["c"], "preview");
    EXPECT_EQ(sent.back()["data"]["d"], "ai_section_content");
}

}  // namespace
