/*
 * Opens the AI page on prepared results and checks how its list, floating panel, feedback sheet
 * and player affect one another. showResults fills the store, opens the page and stops polling,
 * after which each test scrolls with scrollTo or clicks a widget. Outcomes are read from the
 * list's offset, from widget rectangles mapped to the window, and from counted statistics. Posted
 * events have to be drained after a scroll, seek or store change before its effect is read.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "pelk_video_paly/biz/ai/widgets/ai_section_parts.h"
#include "pelk_video_paly/biz/ai/widgets/ai_summary_float_panel.h"
#include "pelk_video_paly/biz/ai/widgets/ai_summary_result_list.h"
#include "pelk_video_paly/biz/document/doc_panel.h"
#include "pelk_video_paly/component/feedback/feedback_panel.h"
#include "pelk_video_paly/store/window_actions.h"
#include "tests/pelk_video_paly/biz/ai/ai_page_env.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/support/app_font.h"
#include "toolkit/ui/virtual_list.h"

// The results screen around its sections: the floating buttons, the feedback sheet
// and the transcript following the player's seeks.
namespace pelk {
namespace ai_summary_results_test {

using testenv::aiTaskOf;
using testenv::putInStore;

class AiSummaryResultsTest : public testenv::AiPageTest {
protected:
    QFont font = testenv::pinAppFont();

    ~AiSummaryResultsTest() override { cancelAIDocPolling(); }

    // Results with a transcript long enough to scroll several screens.
    void showResults(bool withAbstract) {
        std::vector<std::vector<testenv::WordSpec>> paragraphs;
        for (int p = 0; p < 30; ++p) {
            std::vector<testenv::WordSpec> words;
            for (int w = 0; w < 20; ++w) {
                // Words start one second apart and last 900 ms, so they never overlap. Paragraph 1
                // begins at (1 * 20 + 0) * 1000 = 20000 ms, and the last word of paragraph 29
                // starts at 599000 ms.
                const std::int64_t start = (p * 20 + w) * 1000;
                words.push_back({"我们讨论这个问题", "s" + std::to_string(p), start, start + 900});
            }
            paragraphs.push_back(std::move(words));
        }
        // The page status is set to success directly, so the results show without an entry check
        // having run.
        AISummaryUpdateAction action{
            .pageStatus = AISummaryPageStatus::success,
            .vmFullText = VMFullText{aiTaskOf<AIFullTextTask>(101, 2, testenv::transcriptOf(paragraphs))}};
        if (withAbstract)
            action.vmFullTextAbstract =
                VMFullTextAbstract{aiTaskOf<AIFullTextAbstractTask>(102, 2, {"摘要"})};
        // The store is filled before the page opens. Polling is cancelled after that, so a poll
        // armed by the opening cannot come back and change the prepared data.
        putInStore(std::move(action));
        openPage();
        cancelAIDocPolling();
        // A failed ASSERT returns only from this helper; the calling test carries on.
        ASSERT_NE(results(), nullptr);
    }
    AiSummaryResultList* results() const { return page->results(); }
    toolkit::VirtualList* list() const { return results()->list(); }
    void scrollTo(double offset) {
        list()->jumpTo(offset);
        toolkit::drainPosted();
    }
};

TEST_F(AiSummaryResultsTest, ScrollingPastTheListsHeightShowsTheFloatingPanelAndBackHidesIt) {
    showResults(true);
    auto* panel = results()->floatPanel();
    EXPECT_FALSE(panel->isVisibleTo(window.get()));
    // The threshold is strict: an offset equal to the list's height keeps the panel hidden, and
    // one pixel more shows it.
    scrollTo(list()->height());
    EXPECT_FALSE(panel->isVisibleTo(window.get())) << "exactly one screen down is not past it";
    scrollTo(list()->height() + 1);
    ASSERT_TRUE(panel->isVisibleTo(window.get()));
    // QRect::right() and bottom() name the last pixel inside the rectangle, so the checks below
    // add 1 to get the outer edge.
    const QRect shown(panel->mapTo(window.get(), QPoint()), panel->size());
    EXPECT_EQ(shown.right() + 1, kWidth - 12);
    EXPECT_EQ(shown.bottom() + 1, kHeight - 56);
    auto* feedback = results()->feedbackButton();
    const QRect feedbackAt(feedback->mapTo(window.get(), QPoint()), feedback->size());
    EXPECT_EQ(feedbackAt.right() + 1, kWidth - 12);
    // Both widgets keep the same 12 px right margin, while the panel's bottom edge is 40 px higher
    // than this one (56 against 16).
    EXPECT_EQ(feedbackAt.bottom() + 1, kHeight - 16);
    testenv::screenshot(window.get(), "ai_page_results_scrolled");
    scrollTo(10);
    EXPECT_FALSE(panel->isVisibleTo(window.get()));
}

TEST_F(AiSummaryResultsTest, AtTheListsEndTheDisclaimerIsReadableAboveTheFeedbackButton) {
    showResults(true);
    scrollTo(list()->maxScrollExtent());
    auto* tips = results()->findChild<VideoAITips*>();
    ASSERT_NE(tips, nullptr);
    ASSERT_TRUE(tips->isVisibleTo(window.get()));
    auto* text = tips->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    // The wrapped text has the room it needs, so no line runs out of its box.
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    const QRect textAt(text->mapTo(window.get(), QPoint()), text->size());
    auto* feedback = results()->feedbackButton();
    const QRect feedbackAt(feedback->mapTo(window.get(), QPoint()), feedback->size());
    // Rectangles lying side by side would pass this check too; the comparison after it demands
    // that the text is really above the button.
    EXPECT_FALSE(textAt.intersects(feedbackAt))
        << "text " << textAt.bottom() << ", button " << feedbackAt.top();
    EXPECT_LT(textAt.bottom(), feedbackAt.top());
    // Below the disclaimer: its margin, then the list's end space.
    EXPECT_EQ(kHeight - (tips->mapTo(window.get(), QPoint()).y() + tips->height()),
              AiSummaryResultList::kTipsMargin + AiSummaryResultList::kEndSpace);
    testenv::screenshot(window.get(), "ai_page_results_end");
}

TEST_F(AiSummaryResultsTest, BackToTopBringsTheAbstractIntoViewOrOnlyReportsWithoutOne) {
    for (const bool withAbstract : {true, false}) {
        SCOPED_TRACE(withAbstract);
        setStatus(AISummaryPageStatus::dataRequesting);
        // The first round's window is destroyed before the store is cleaned, so the old page is
        // not there to react to the emptied slice.
        window.reset();
        store().dispatch(AISummaryUpdateAction{.clean = true});
        showResults(withAbstract);
        // Two list heights down is past the point where the floating panel appears, so its button
        // can be clicked.
        const double far = list()->height() * 2.0;
        scrollTo(far);
        // Statistics add up over both rounds, hence a difference rather than a fixed count.
        const auto before = count("fact.click", "ai_summary_top");
        click(results()->floatPanel()->backTop());
        EXPECT_EQ(count("fact.click", "ai_summary_top"), before + 1);
        EXPECT_EQ(list()->offset(), withAbstract ? 0.0 : far);
    }
}

TEST_F(AiSummaryResultsTest, AChapterSeekLeavesTheTranscriptWhereItIsAndAProgressBarSeekMovesIt) {
    showResults(false);
    ASSERT_EQ(list()->offset(), 0.0);
    // Measured from the row itself, so the test holds whatever height the rows above the
    // transcript have.
    const double transcriptTop = list()->rowTop(AiSummaryResultList::transcriptBody);
    scrollTo(transcriptTop + 2000);
    // Both seeks go to position 0 and differ only in their source, so the source alone decides
    // whether the transcript follows. A chapter click must not pull the reader away from the place
    // being read.
    videoManager().seekTo(0, SeekFrom::docPanelSection);
    toolkit::drainPosted();
    EXPECT_EQ(list()->offset(), transcriptTop + 2000);
    videoManager().seekTo(0, SeekFrom::sliderbar);
    toolkit::drainPosted();
    EXPECT_LT(list()->offset(), transcriptTop + 2000) << "back at the playing paragraph";

    // Back-to-playing does the same from the floating panel.
    scrollTo(transcriptTop + 2000);
    click(results()->floatPanel()->backPlay());
    EXPECT_LT(list()->offset(), transcriptTop + 2000);
    EXPECT_EQ(count("fact.click", "ai_summary_playing"), 1u);
}

TEST_F(AiSummaryResultsTest, TheFeedbackSheetListsTheSevenProblemsAndSendsTheTickedOnes) {
    showResults(true);
    const QStringList expected = {"无法生成",     "全文摘要不准", "分段总结不准", "思维导图不准",
                                  "文稿原文不准", "语言类型不对", "内容侵权违规"};
    EXPECT_EQ(AiSummaryResultList::feedbackOptions(), expected);
    struct Case {
        SubPanelState subPanel;
        int right;
    };
    // The expected value is the sheet's outer right edge. With the note sub-panel open it moves
    // 354 px to the left, so the sheet stays clear of that panel.
    for (const Case& c : {Case{SubPanelState::none, kWidth - FeedbackPanel::kRightMargin},
                          Case{SubPanelState::note, kWidth - FeedbackPanel::kRightMargin - 354}}) {
        SCOPED_TRACE(int(c.subPanel));
        store().dispatch(UpdateWindowStateAction{.subPanelState = c.subPanel});
        toolkit::drainPosted();
        const auto exposures = count("fact.exposure", "ai_summary_feedback");
        click(results()->feedbackButton());
        EXPECT_EQ(count("fact.exposure", "ai_summary_feedback"), exposures + 1);
        auto* sheet = window->findChild<FeedbackPanel*>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->sheetRect().width(), 338);
        EXPECT_EQ(sheet->sheetRect().bottom() + 1, kHeight - 48);
        EXPECT_EQ(sheet->sheetRect().right() + 1, c.right);
        if (c.subPanel == SubPanelState::none) testenv::screenshot(window.get(), "ai_page_feedback");
        // Ticked out of order, sent in the sheet's order.
        for (int option : {4, 1}) click(sheet, sheet->optionRect(option).center());
        click(sheet, sheet->submitRect().center());
        const auto sent = env.stats("fact.click", "ai_summary_feedback_submit");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back()["feedback_content"], "全文摘要不准,文稿原文不准");
        // Moves past a toast's lifetime, so nothing shown in this round is still up when the
        // second case begins.
        testenv::clock().advance(Toast::kDefaultLifetimeMs + 500);
        toolkit::drainPosted();
    }
}

}  // namespace ai_summary_results_test
}  // namespace pelk
