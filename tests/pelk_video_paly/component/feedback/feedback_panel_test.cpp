/*
 * Opens the feedback panel over a fixed-size window and works it with simulated clicks, checking
 * its layout, when submitting is possible and what closes it. The fixture keeps two records: the
 * sets of texts passed to the submit callback, and whether the panel's result has completed. Click
 * positions come from the panel's own rectangles, and posted work is drained after each click so
 * its effects can be read at once. A separate test covers hover, tooltip and click on an image
 * tool button.
 */
#include "pelk_video_paly/component/feedback/feedback_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <memory>
#include <set>
#include <vector>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/component/feedback/image_edit_tool_item.h"
#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "toolkit/ui/modal_layer.h"
#include "toolkit/ui/tooltip.h"

namespace {

using pelk::FeedbackPanel;

// Tests address these by position and rely on there being eight, so changing the list changes the
// expected rows and texts.
const QStringList kCourseware{"无法提取",   "重复截图", "重要页缺失",   "涂画内容多",
                              "页面不清晰", "空白页",   "语言类型不对", "内容侵权违规"};

// The courseware's panel (338 px wide, 48 px from the bottom) open over a 1280 x 720
// window, its submissions written down.
class Feedback : public ::testing::Test {
protected:
    void SetUp() override {
        window->resize(1280, 720);
        window->show();
        // The callback only records; closed completes when the panel goes away, with or without a
        // submission.
        closed = probe::observe(FeedbackPanel::show(
            window.get(), QString::fromUtf8("请选择需要反馈的课件问题"), 338, 48, 0, kCourseware,
            [this](const std::set<QString>& chosen) { submissions.push_back(chosen); }));
        toolkit::drainPosted();
        panel = window->findChild<FeedbackPanel*>();
        ASSERT_TRUE(panel);
    }
    // The window goes first and takes the panel with it. The clock then runs for a toast's
    // lifetime, because Toast is shared by the whole process and a message left showing would
    // reach the next test.
    void TearDown() override {
        window.reset();
        testenv::clock().advance(pelk::Toast::kDefaultLifetimeMs);
        toolkit::drainPosted();
    }
    void clickAt(QPoint at) {
        QTest::mouseClick(panel, Qt::LeftButton, {}, at);
        toolkit::drainPosted();
    }
    void tick(int index) { clickAt(panel->optionRect(index).center()); }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    FeedbackPanel* panel = nullptr;
    std::shared_ptr<probe::Outcome<void>> closed;
    std::vector<std::set<QString>> submissions;
};

TEST_F(Feedback, EightOptionsMakeRowsOfThreeThreeAndTwoInTheBottomRightCorner) {
    // Three rows of 36 px, each a 28 px option plus 8 px of spacing; the spacing below the last
    // row is included.
    EXPECT_EQ(panel->gridRect().height(), 108);
    const QRect sheet = panel->sheetRect();
    // QRect::right() and bottom() give the last pixel inside, hence the + 1 to get the edge.
    EXPECT_EQ(sheet.right() + 1, 1280 - 8);
    EXPECT_EQ(sheet.bottom() + 1, 720 - 48);
    EXPECT_EQ(sheet.width(), 338);
    // Comes to 100: the 14 is the two 7 px gaps between three columns.
    const int optionWidth = (338 - 24 - 14) / 3;
    std::vector<int> perRow(4, 0);
    for (int i = 0; i < kCourseware.size(); ++i) {
        const QRect box = panel->optionRect(i);
        EXPECT_EQ(box.size(), QSize(optionWidth, 28));
        // Row tops lie at 0, 36 and 72, which divide to 0, 1 and 2. The fourth counter is there to
        // show that no further row exists.
        ++perRow[static_cast<std::size_t>((box.top() - panel->gridRect().top()) / 36)];
    }
    EXPECT_EQ(perRow, (std::vector<int>{3, 3, 2, 0}));
    EXPECT_EQ(panel->optionRect(1).left() - panel->optionRect(0).right() - 1, 7);
    EXPECT_EQ(panel->optionRect(3).top() - panel->optionRect(0).top(), 36);
}

TEST_F(Feedback, TickingAndUntickingLeavesTheButtonFadedAndInert) {
    EXPECT_DOUBLE_EQ(panel->submitOpacity(), 0.3);
    tick(4);
    EXPECT_DOUBLE_EQ(panel->submitOpacity(), 1.0);
    tick(4);
    EXPECT_DOUBLE_EQ(panel->submitOpacity(), 0.3);
    // The faded button must still take the click: elsewhere on the sheet a click beside the
    // controls closes the panel.
    clickAt(panel->submitRect().center());
    EXPECT_TRUE(submissions.empty());
    EXPECT_FALSE(closed->done) << "still open";
}

TEST_F(Feedback, SubmittingSendsTheTickedTextsOnceClosesAndToasts) {
    tick(0);
    tick(7);
    // Option 3 is ticked and unticked again, so its text must be missing from the submitted set.
    tick(3);
    tick(3);
    clickAt(panel->submitRect().center());
    ASSERT_EQ(submissions.size(), 1u);
    EXPECT_EQ(submissions[0], (std::set<QString>{"无法提取", "内容侵权违规"}));
    EXPECT_TRUE(closed->done);
    ASSERT_TRUE(pelk::Toast::instance().current().has_value());
    EXPECT_EQ(pelk::Toast::instance().current()->text, "反馈已提交");
}

TEST_F(Feedback, AClickBesideTheControlsClosesWithoutSubmitting) {
    // Something is ticked, so the empty submissions below come from the way of closing and not
    // from an empty choice.
    tick(2);
    // Inside the sheet, between the title and the button.
    const QRect sheet = panel->sheetRect();
    // Level with the button but 20 px from the sheet's left edge, so closing is not limited to
    // clicks outside the sheet.
    clickAt({sheet.left() + 20, panel->submitRect().center().y()});
    EXPECT_TRUE(closed->done);
    EXPECT_TRUE(submissions.empty());
}

TEST(ImageEditTool, HoverBrightensTheBorderAndAClickTaps) {
    QWidget window;
    window.resize(200, 200);
    int taps = 0;
    // Owned by the window through its parent argument, so it is not deleted here.
    auto* item = new pelk::ImageEditToolItem(
        QString::fromUtf8("复制"), QStringLiteral("assets/images/video_player/courseware_copy.svg"),
        [&taps] { ++taps; }, &window);
    item->move(50, 50);
    window.show();
    // Border alpha goes from 51 to 128 of 255 on hover, about 20 % to 50 %.
    EXPECT_EQ(item->borderColor().alpha(), 0x33);
    // The pointer comes onto the button, as the window delivers it.
    QEnterEvent enter(QPointF(10, 10), QPointF(60, 60), item->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(item, &enter);
    EXPECT_TRUE(item->isHovering());
    EXPECT_EQ(item->borderColor().alpha(), 0x80);
    // Long enough for the tooltip's delay to pass while the pointer rests on the button.
    testenv::clock().advance(600);
    EXPECT_TRUE(item->tooltip()->isShown());
    QTest::mouseClick(item, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(item, &leave);
    EXPECT_FALSE(item->isHovering());
    // Lets timers started by the hover run out while the button and its window still exist.
    testenv::clock().advance(1000);
}

}  // namespace
