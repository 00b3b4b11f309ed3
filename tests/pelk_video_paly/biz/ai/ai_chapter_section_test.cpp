/*
 * Drives the chapter section of an open results page and checks what it shows, seeks to, copies
 * and reports. showChapters() puts finished tasks in the store and then opens the page, so a test
 * that needs other sections stores them before calling it. The tests then act through mouse clicks
 * and read the widgets, the seek spy, the toast, the clipboard and the recorded statistics. A test
 * that wants a second page destroys the first window before it changes the store.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "pelk_video_paly/biz/ai/widgets/ai_chapter_list.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_parts.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_summary_tab.h"
#include "pelk_video_paly/biz/ai/widgets/ai_summary_result_list.h"
#include "pelk_video_paly/biz/ai/widgets/ui_section_summary_tile.h"
#include "pelk_video_paly/biz/ai/widgets/ui_video_ai_full_text.h"
#include "pelk_video_paly/biz/ai/widgets/ui_video_ai_full_text_abstract.h"
#include "pelk_video_paly/biz/ai/widgets/ui_video_ai_section_summary.h"
#include "pelk_video_paly/component/clamped_text.h"
#include "tests/pelk_video_paly/biz/ai/ai_page_env.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/support/app_font.h"
#include "toolkit/ui/virtual_list.h"

// The chapters and mind-map section on the results page: folding, tiles, seeking from
// a chapter, the copy text and the tabs.
namespace pelk {
namespace ai_chapter_section_test {

using testenv::aiTaskOf;
using testenv::putInStore;

// Numbers the chapters from 1 and ends each 1000 ms after its start: {0, 65000} gives "h1"/"s1"
// from 0 to 1000 and "h2"/"s2" from 65000 to 66000.
std::vector<AISectionSummary> chaptersOf(const std::vector<std::int64_t>& starts) {
    std::vector<AISectionSummary> out;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const auto n = std::to_string(i + 1);
        out.push_back(
            {.id = n, .start = starts[i], .end = starts[i] + 1000, .headline = "h" + n, .summary = "s" + n});
    }
    return out;
}

class ChapterSectionTest : public testenv::AiPageTest {
protected:
    // Pinned before a test body opens the page, because tile heights and the rectangles clicked
    // below depend on text size.
    QFont font = testenv::pinAppFont();

    // Polling is stopped through a free function, not through the page, so it has to be cancelled
    // here rather than left armed for the next test.
    ~ChapterSectionTest() override { cancelAIDocPolling(); }

    // Without `mind` the section holds chapters alone. The store must be filled before openPage(),
    // and polling is cancelled right after it so that no later request replaces the chapters under
    // test. A failed ASSERT here leaves this helper but not the calling test.
    void showChapters(std::vector<AISectionSummary> chapters,
                      std::shared_ptr<const AIMindTask> mind = nullptr) {
        putInStore({.pageStatus = AISummaryPageStatus::success,
                    .vmSectionSummary =
                        VMSectionSummary{aiTaskOf<AISectionSummaryTask>(104, 2, std::move(chapters)), mind}});
        openPage();
        cancelAIDocPolling();
        ASSERT_NE(page->results(), nullptr);
    }
    UIVideoAISectionSummary* section() const { return page->results()->sectionSummary(); }
    AiChapterList* chapters() const { return section()->chapterList(); }
    // Both checks are needed: with three chapters there is no footer at all, while an unfolded
    // longer list keeps the footer at height 0.
    bool footerShown() const { return chapters()->footer() && chapters()->footer()->height() > 0; }
    // Posted work is drained before returning, so callers can check the effects of the click at
    // once.
    void clickAt(QWidget* w, QPoint at) {
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        toolkit::drainPosted();
    }
};

TEST_F(ChapterSectionTest, ThreeChaptersShowWithoutAFooterAndAFourthFoldsUnderAFadingStrip) {
    showChapters(chaptersOf({0, 1000, 2000}));
    EXPECT_EQ(chapters()->tileCount(), 3);
    EXPECT_EQ(chapters()->footer(), nullptr);
    // The first page is destroyed before the status changes, so the second half looks at a newly
    // built page and not at an updated one.
    window.reset();

    setStatus(AISummaryPageStatus::dataRequesting);
    showChapters(chaptersOf({0, 1000, 2000, 3000}));
    EXPECT_EQ(chapters()->tileCount(), 3);
    EXPECT_TRUE(footerShown());
    EXPECT_EQ(section()->foldButton()->text(), QStringLiteral("展开"));
    testenv::screenshot(window.get(), "ai_page_chapters_folded");
    // Kept to show below that unfolding also reaches the outer list, which has to give the
    // section's row its new height.
    const int folded = page->results()->list()->rowExtent(AiSummaryResultList::sectionBody);

    click(section()->foldButton());
    EXPECT_EQ(chapters()->tileCount(), 4);
    ASSERT_NE(chapters()->footer(), nullptr) << "the extra row stays";
    EXPECT_EQ(chapters()->footer()->height(), 0);
    EXPECT_EQ(section()->foldButton()->text(), QStringLiteral("收起"));
    EXPECT_GT(page->results()->list()->rowExtent(AiSummaryResultList::sectionBody), folded)
        << "the list took the longer section";
    click(section()->foldButton());
    const auto more = env.stats("fact.click", "ai_summary_section_more");
    ASSERT_EQ(more.size(), 2u);
    // click_pos names the change the click made: the first click opened the list, the second
    // closed it.
    EXPECT_EQ(more[0]["click_pos"], "unfold");
    EXPECT_EQ(more[1]["click_pos"], "fold");
}

TEST_F(ChapterSectionTest, FoldingTheListFoldsEveryChapterAgain) {
    showChapters(chaptersOf({0, 1000, 2000, 3000}));
    auto* second = chapters()->tile(1);
    const int foldedHeight = second->height();
    // The arrow folds and unfolds a single chapter, so just index 1 ends up in expandedChapters().
    clickAt(second, second->arrowRect().center());
    EXPECT_FALSE(second->tileFolded());
    EXPECT_TRUE(second->summary()->isVisibleTo(second));
    EXPECT_GT(second->height(), foldedHeight) << "the summary below the title";
    EXPECT_EQ(section()->expandedChapters(), std::set<int>{1});
    testenv::screenshot(window.get(), "ai_page_chapter_unfolded");

    // The list is still folded while its second chapter stands open, so it takes one click to
    // unfold and another to fold. The third shows that the chapter does not open again along with
    // the list.
    click(section()->foldButton());  // unfold the list
    click(section()->foldButton());  // fold it: every chapter folds
    click(section()->foldButton());  // and unfold it again
    EXPECT_TRUE(chapters()->tile(1)->tileFolded());
    EXPECT_TRUE(section()->expandedChapters().empty());
    const auto unfolds = env.stats("fact.click", "ai_summary_section_unfold");
    // The single report comes from the click on the arrow. Chapters folded along with the list add
    // none.
    ASSERT_EQ(unfolds.size(), 1u);
    EXPECT_EQ(unfolds[0]["click_pos"], "unfold");
}

TEST_F(ChapterSectionTest, ATileSeeksToItsWholeSecondFromEachOfItsParts) {
    // 65999 ms lies one millisecond short of 66 seconds. The seek goes to 65 and the tile reads
    // "01:05", so the start is cut to whole seconds and not rounded.
    auto list = chaptersOf({0, 65999});
    list[1].summary = "这一段讲到了第二个要点";
    showChapters(list);
    testenv::SeekWatch spy;
    auto* tile = chapters()->tile(1);
    // The tile is unfolded first, since its summary is hidden while folded and could not be
    // clicked.
    clickAt(tile, tile->arrowRect().center());
    ASSERT_FALSE(tile->tileFolded());
    struct Case {
        const char* pos;
        QPoint at;
    };
    // The "all" point lies 4 pixels below the top edge in the middle of the tile, clear of the
    // time and the summary, so the tile itself has to take the click.
    for (const Case& c :
         {Case{"time", tile->timeRect().center()}, Case{"content", tile->summaryRect().center()},
          Case{"all", QPoint(tile->width() / 2, 4)}}) {
        SCOPED_TRACE(c.pos);
        spy.seeks.clear();
        clickAt(tile, c.at);
        ASSERT_EQ(spy.seeks.size(), 1u);
        EXPECT_EQ(spy.seeks[0].first, 65);
        EXPECT_EQ(spy.seeks[0].second, SeekFrom::docPanelSection);
        ASSERT_TRUE(toast());
        EXPECT_EQ(toast()->text, "已定位至 01:05");
        // Statistics pile up over the loop, so the latest entry belongs to this click.
        EXPECT_EQ(env.stats("fact.click", "ai_summary_section_seek").back()["click_pos"], c.pos);
    }
    EXPECT_EQ(tile->timeText(), QStringLiteral("01:05"));
}

TEST_F(ChapterSectionTest, CopyJoinsEveryChapterAndHeadlinesArePlainText) {
    auto list = chaptersOf({0, 65000, 70000, 80000});
    list[0].headline = "<b>h1</b>";
    showChapters(list);
    EXPECT_EQ(chapters()->tile(0)->headline()->text(), QStringLiteral("<b>h1</b>"));
    EXPECT_EQ(section()->copyText(),
              "00:00 - <b>h1</b>\ns1\n01:05 - h2\ns2\n01:10 - h3\ns3\n01:20 - h4\ns4\n")
        << "all four, not only the three shown";
    window.reset();
    setStatus(AISummaryPageStatus::dataRequesting);
    showChapters(chaptersOf({0, 65000}));
    // A known text goes in first, so that a copy which did nothing would not pass on what the
    // clipboard held before.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    click(section()->copyButton());
    testenv::clock().advance(300);
    toolkit::drainPosted();
    EXPECT_EQ(testenv::clipboardText(), "00:00 - h1\ns1\n01:05 - h2\ns2\n");
    EXPECT_EQ(env.stats("fact.click", "ai_summary_section_copy").size(), 1u);
}

TEST_F(ChapterSectionTest, TheMindMapTabHidesTheButtonsAndBringsTheSectionIntoView) {
    // Forty paragraphs make the list long enough to scroll, so that bringing the section into view
    // can be seen in the offset.
    std::vector<std::vector<testenv::WordSpec>> paragraphs(40, {{"一段很长的文稿内容", "s", 0, 100}});
    // Stored ahead of showChapters(), which adds its own section and then opens the page with all
    // of them.
    putInStore(
        {.vmFullText = VMFullText{aiTaskOf<AIFullTextTask>(101, 2, testenv::transcriptOf(paragraphs))},
         .vmFullTextAbstract = VMFullTextAbstract{aiTaskOf<AIFullTextAbstractTask>(102, 2, {"摘要"})}});
    showChapters(chaptersOf({0, 1000, 2000, 3000}), aiTaskOf<AIMindTask>(103, 2, {"", ""}));
    auto* list = page->results()->list();
    ASSERT_TRUE(section()->copyButton()->isVisibleTo(window.get()));
    // Starts at the far end, so the tab click has to move the list until the section's header row
    // is at the top.
    list->jumpTo(list->maxScrollExtent());
    clickAt(section()->tabRow(), section()->tabRow()->tabRect(1).center());
    EXPECT_EQ(section()->currentTab(), UIVideoAISectionSummary::Tab::mindMap);
    EXPECT_FALSE(section()->copyButton()->isVisibleTo(window.get()));
    EXPECT_FALSE(section()->foldButton()->isVisibleTo(window.get()));
    EXPECT_EQ(list->offset(), list->rowTop(AiSummaryResultList::sectionHeader));

    clickAt(section()->tabRow(), section()->tabRow()->tabRect(0).center());
    EXPECT_TRUE(section()->copyButton()->isVisibleTo(window.get()));
}

TEST_F(ChapterSectionTest, EveryHeadersButtonsStandTogetherAtItsRightEdge) {
    const std::vector<std::vector<testenv::WordSpec>> paragraphs(1, {{"文稿", "s", 0, 100}});
    putInStore(
        {.vmFullText = VMFullText{aiTaskOf<AIFullTextTask>(101, 2, testenv::transcriptOf(paragraphs))},
         .vmFullTextAbstract = VMFullTextAbstract{aiTaskOf<AIFullTextAbstractTask>(102, 2, {"摘要"})}});
    showChapters(chaptersOf({0, 1000, 2000, 3000}));
    auto* results = page->results();
    struct Case {
        const char* section;
        AiSectionHeader* header;
        std::vector<QWidget*> buttons;  // from the left
    };
    const std::vector<Case> cases = {
        {"abstract", results->abstractSection()->header(), {results->abstractSection()->copyButton()}},
        {"chapters", section()->header(), {section()->copyButton(), section()->foldButton()}},
        {"transcript",
         results->transcriptSection()->header(),
         {results->transcriptSection()->copyButton(), results->transcriptSection()->exportButton()}},
    };
    // The header's right margin and the gap between its buttons.
    constexpr int kRightMargin = 12;
    constexpr int kGap = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        ASSERT_NE(c.header, nullptr);
        // Walks the buttons from the right. In a header 300 wide the last button must end at 288;
        // if it is 60 wide it starts at 228, and the button before it must end at 224.
        int right = c.header->width() - kRightMargin;
        for (auto it = c.buttons.rbegin(); it != c.buttons.rend(); ++it) {
            ASSERT_TRUE((*it)->isVisibleTo(c.header));
            const QRect at((*it)->mapTo(c.header, QPoint(0, 0)), (*it)->size());
            // QRect::right() is the last pixel inside the rectangle, so one is added to get the
            // edge.
            EXPECT_EQ(at.right() + 1, right) << (*it)->metaObject()->className();
            EXPECT_EQ(at.top() + at.height() / 2, c.header->height() / 2) << "centred in the header";
            right = at.left() - kGap;
        }
    }
    testenv::screenshot(section()->header(), "ai_page_chapter_header");
}

}  // namespace ai_chapter_section_test
}  // namespace pelk
