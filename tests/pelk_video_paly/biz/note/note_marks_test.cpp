/*
 * Checks the note marks above the progress bar: where they stand, how they follow the note slice
 * and the video's duration, and how hovering one shows a card with its text. Blocks dispatched to
 * the store become marks on the strip, and simulated pointer moves then drive the hover state. The
 * strip has a single card, whose delayed removal runs on the test clock.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "pelk_video_paly/biz/note/note_actions.h"
#include "pelk_video_paly/biz/note/widgets/note_mark_card.h"
#include "pelk_video_paly/biz/note/widgets/note_time_blocks_slider.h"
#include "pelk_video_paly/component/slider/video_sliders.h"
#include "tests/pelk_video_paly/widgets/toolbar/toolbar_screen.h"

namespace pelk {
namespace note_marks_test {

// A mark is 6 wide and centred on its time, so its left edge is time / duration * width - 3, held
// between 0 and width - 6. Time 50 of 100 on 400 gives 200 - 3 = 197, time 1 gives 4 - 3 = 1, time
// 0 is raised from -3 to 0, and time 100 is lowered from 397 to 394.
TEST(NoteMarkPlace, RunsFromTheStripsLeftEndToSixBeforeItsRightEnd) {
    struct Case {
        std::int64_t time;
        std::int64_t duration;
        double width;
        double left;
    };
    const Case cases[] = {
        {0, 100, 400, 0}, {100, 100, 400, 394}, {50, 100, 400, 197},
        {1, 100, 400, 1}, {200, 100, 400, 394},  // past the end stays on the strip
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_DOUBLE_EQ(NoteTimeBlocksSlider::markLeft(c.time, c.duration, c.width), c.left);
    }
}

// The marks over the progress bar of a playing 61 s video.
class NoteMarks : public testenv::ToolbarScreen {
protected:
    NoteTimeBlocksSlider* strip() const { return toolbar()->sliders()->noteMarks(); }
    static void setBlocks(std::vector<NoteTimeBlock> blocks) {
        store().dispatch(NoteUpdateAction{.timeBlocks = std::move(blocks)});
        settle();
    }
    void pointerTo(QPoint at) {
        QTest::mouseMove(video->windowHandle(), at);
        settle();
    }
    QPoint centreOf(QWidget* w) const { return inWindow(w, w->rect().center()); }
    // Null while the strip shows no card.
    NoteMarkCard* card() const { return qobject_cast<NoteMarkCard*>(strip()->card()); }
};

TEST_F(NoteMarks, StandWhereTheirTimesAreWithTheirKeys) {
    openAndPlay();
    ASSERT_TRUE(strip()->isVisibleTo(toolbar()));
    // The times are out of order on purpose: the marks keep the order of the list and are not
    // sorted by time.
    setBlocks({{0, "start"}, {61, "end"}, {30, "middle"}});
    const auto marks = strip()->marks();
    ASSERT_EQ(marks.size(), 3u);
    const int w = strip()->width();
    EXPECT_EQ(strip()->height(), 16);
    EXPECT_EQ(marks[0]->geometry(), QRect(0, 0, 6, 16));
    EXPECT_EQ(marks[1]->geometry(), QRect(w - 6, 0, 6, 16));
    EXPECT_EQ(marks[2]->x(), static_cast<int>(std::lround(30.0 / 61 * w - 3)));
    // The object name is built from the hash of the block, so an equal block made here yields the
    // same key.
    EXPECT_EQ(marks[2]->objectName(), QString("note-tb-%1").arg(NoteTimeBlock{30, "middle"}.hashCode()));
    EXPECT_EQ(marks[0]->bar(), QRectF(1, 5, 4, 6));

    // A new list replaces every mark; the reset slice takes them all.
    setBlocks({{10, "only"}});
    EXPECT_EQ(strip()->marks().size(), 1u);
    store().dispatch(NoteResetAction{});
    settle();
    EXPECT_TRUE(strip()->marks().empty());
}

TEST_F(NoteMarks, WithoutADurationNoMarkShowsAndNothingBreaks) {
    openAndPlay();
    setBlocks({{10, "a"}});
    // With a duration of 0 a time has no place on the bar. The mark stays in the list but is
    // hidden, and hovering the strip's left end shows no card.
    strip()->onDidUpdateProgress(0, 0);
    ASSERT_EQ(strip()->marks().size(), 1u);
    EXPECT_FALSE(strip()->marks()[0]->isVisible());
    pointerTo({5, 5});
    pointerTo(inWindow(strip(), {0, 8}));
    EXPECT_FALSE(card());
    // A known duration brings the same mark back without a new list from the store.
    strip()->onDidUpdateProgress(0, kDurationMs);
    EXPECT_TRUE(strip()->marks()[0]->isVisible());
}

TEST_F(NoteMarks, AHoveredMarkGrowsAndShowsItsCardCentredOverIt) {
    openAndPlay();
    setBlocks({{30, "第一条笔记"}});
    NoteMark* mark = strip()->marks().at(0);
    pointerTo({5, 5});
    pointerTo(centreOf(mark));
    EXPECT_TRUE(mark->isHovered());
    // The bar grows from 4 x 6 to 6 x 10 around the same centre, inside the unchanged 6 x 16 mark.
    EXPECT_EQ(mark->bar(), QRectF(0, 3, 6, 10));
    ASSERT_TRUE(card());
    const double text = NoteMarkCard::measureText("第一条笔记");
    EXPECT_GT(text, 0);
    // The card is 72 wider than its text plus 2 spare, rounded up so that the text is not cut.
    EXPECT_EQ(card()->size(), QSize(static_cast<int>(std::ceil(72 + text + 2)), 40));
    const int markLeft = inWindow(mark, {0, 0}).x();
    const double half = (72 + text) / 2;
    // The card moves left of the mark by half its width, but by no more than the mark's own offset
    // plus 58, so it never starts further than 58 before the strip.
    EXPECT_EQ(card()->x(), markLeft + static_cast<int>(std::lround(-std::min(half, mark->x() + 58.0))));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 to get the edge.
    EXPECT_EQ(card()->geometry().bottom() + 1, video->height() - 84);
    const auto exposures = dataOf("preview_note_content");
    ASSERT_EQ(exposures.size(), 1u);
    EXPECT_EQ(exposures[0]["data"]["c"], "preview");
    EXPECT_EQ(exposures[0]["data"]["d"], "note_content");
    EXPECT_EQ(exposures[0]["data"]["file_id"], "drive_v4");
}

TEST_F(NoteMarks, NearTheBarsLeftEndTheCardStopsAtIt) {
    openAndPlay();
    // The text must be long enough for half the card to exceed 58, or the limit would not come
    // into play. The mark is at 0, so the limit is 0 + 58.
    setBlocks({{0, "一段相当长的笔记文字，用来撑开卡片的宽度"}});
    NoteMark* mark = strip()->marks().at(0);
    pointerTo({5, 5});
    pointerTo(centreOf(mark));
    ASSERT_TRUE(card());
    EXPECT_EQ(card()->x(), inWindow(mark, {0, 0}).x() - 58);
}

// One card for the strip: B's shows at once, and the removal due for A takes it.
TEST_F(NoteMarks, FromOneMarkStraightOntoAnotherTheDelayedRemovalTakesTheNewCard) {
    openAndPlay();
    setBlocks({{20, "A"}, {40, "B"}});
    const auto marks = strip()->marks();
    pointerTo({5, 5});
    pointerTo(centreOf(marks[0]));
    ASSERT_TRUE(card());
    pointerTo(centreOf(marks[1]));
    ASSERT_TRUE(card());
    EXPECT_TRUE(card()->line().endsWith("B"));
    EXPECT_EQ(dataOf("preview_note_content").size(), 2u);
    // The removal was scheduled when the pointer left A, and reaching B did not cancel it. A also
    // keeps its hovered look until then.
    testenv::clock().advance(NoteTimeBlocksSlider::kCardHideDelayMs - 1);
    EXPECT_TRUE(card());
    EXPECT_TRUE(marks[0]->isHovered());
    testenv::clock().advance(1);
    EXPECT_FALSE(card()) << "gone while the pointer is still on B";
    EXPECT_FALSE(marks[0]->isHovered());
    EXPECT_TRUE(marks[1]->isHovered());
}

TEST_F(NoteMarks, TheCardHoldsTheControlsWhileThePointerIsOnIt) {
    openAndPlay();
    setBlocks({{30, "keep"}});
    pointerTo({5, 5});
    pointerTo(centreOf(strip()->marks().at(0)));
    ASSERT_TRUE(card());
    pointerTo(card()->geometry().center());
    // Five seconds on the card would be ample for the card's delayed removal, yet both the card
    // and the controls stay.
    env.run(toolkit::delay(5000));
    EXPECT_TRUE(card()) << "the pointer on the card keeps it";
    EXPECT_FALSE(store().state().video.hoverOff);
}

TEST_F(NoteMarks, TheBarBeneathKeepsItsClicks) {
    openAndPlay();
    setBlocks({{30, "x"}});
    // The lookup by position finds neither the mark nor the strip, so a click there goes to the
    // widget beneath, although the marks do react to hovering.
    const QPoint at = centreOf(strip()->marks().at(0));
    EXPECT_NE(video->childAt(at), strip()->marks().at(0));
    EXPECT_NE(video->childAt(at), strip());
}

}  // namespace note_marks_test
}  // namespace pelk
