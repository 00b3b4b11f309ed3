/*
 * Tests the transcript panel in two settings. Inside the list column, playback progress comes in
 * through the video manager's observers; the panel picks the word being played and, while
 * following is on, scrolls the list to its paragraph. Pinning the section header turns following
 * on, and a user's own scroll turns it off. On its own, the panel is painted into an image, and
 * the offsets it computes are compared with the rows where ink is found.
 */
#include "pelk_video_paly/biz/document/doc_panel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include "tests/pelk_video_paly/biz/ai/ai_sections_env.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/support/app_font.h"

// The transcript panel in the transcript section of the tab's list, on a transcript of
// thirty paragraphs of twenty timed words (each 900 ms, 100 ms apart); sentences of five
// words run over the paragraph ends.
namespace pelk {
namespace doc_panel_test {

constexpr int kParagraphs = 30;
constexpr int kWords = 20;

AIFullText thirtyParagraphs() {
    std::vector<std::vector<testenv::WordSpec>> paragraphs;
    for (int p = 0; p < kParagraphs; ++p) {
        std::vector<testenv::WordSpec> words;
        for (int i = 0; i < kWords; ++i) {
            const std::int64_t start = p * 20000 + i * 1000;
            // Adding 2 shifts the sentences against the paragraphs. Words 18 and 19 of paragraph 0
            // give 20 / 5 and 21 / 5, words 0 to 2 of paragraph 1 give 22 / 5 to 24 / 5, all 4;
            // word 3 starts sentence 5.
            words.push_back({i % 2 ? "文字" : "句子", "s" + std::to_string((p * kWords + i + 2) / 5), start,
                             start + 900});
        }
        paragraphs.push_back(std::move(words));
    }
    // A word that starts a millisecond before the 13th second.
    paragraphs[0][12].start = 12999;
    paragraphs[0][12].end = 13000;
    return testenv::transcriptOf(paragraphs);
}

class DocPanelTest : public testenv::AISummaryTest {
protected:
    // Members are initialised in the order they are declared, and the setup relies on it: the font
    // is pinned, the tab opened and the transcript stored before the column builds the panel. The
    // comma expressions let plain calls serve as initialisers.
    QFont font = testenv::pinAppFont();
    bool opened = (openDocTab(), true);
    bool filled = (putTranscript(thirtyParagraphs()), true);
    testenv::AiSectionsColumn column{400};
    DocPanel* panel = column.panel();
    toolkit::VirtualList* list = column.list;

    static void putTranscript(AIFullText text) {
        testenv::putInStore(
            {.vmFullText = VMFullText{testenv::aiTaskOf<AIFullTextTask>(101, 2, std::move(text))}});
    }
    static void progress(std::int64_t ms) {
        // Takes the way of ordinary playback and so cannot force an update; tests that need force
        // call updateDocPlayPos directly.
        videoManager().notifyObserver(
            [ms](VideoManagerEventObserver& o) { o.onDidUpdateProgress(ms, 600000); });
    }
    // The list scrolled so far that the transcript's header sticks: following is on.
    void pinTranscript(double extra = 0) { list->jumpTo(column.transcriptStart() + extra); }
    // Where a paragraph of the panel stands in the list's viewport.
    int shownAt(int paragraph) const { return panel->mapTo(list, QPoint(0, panel->rowTop(paragraph))).y(); }
    // Reads the word back from the store, so tests compare with what the panel was given. at()
    // throws on a bad index.
    const AIFullTextParagraphWord& word(int p, int w) const {
        return slice().vmFullText->task->data.paragraphs.at(p).words.at(w);
    }
    void clickWord(int p, int w) {
        // A word may have several rectangles; the click goes to the centre of the first.
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->wordRects(p, w).at(0).center().toPoint());
        toolkit::drainPosted();
    }
};

TEST_F(DocPanelTest, OnlyStepsOfHalfASecondAreFollowedUnlessForced) {
    progress(300);
    EXPECT_EQ(panel->lastPos(), 0) << "the first update under 500 ms is dropped";
    EXPECT_FALSE(panel->currentWord());

    progress(10000);
    EXPECT_EQ(panel->lastPos(), 10000);
    ASSERT_TRUE(panel->currentWord());
    EXPECT_EQ(*panel->currentWord(), word(0, 10));
    progress(10300);
    EXPECT_EQ(panel->lastPos(), 10000) << "300 ms on is no step";
    panel->updateDocPlayPos(10300, true);
    EXPECT_EQ(panel->lastPos(), 10300);

    // Between words 10 (ends at 10,900) and 11 (starts at 11,000): nothing changes.
    progress(10950);
    EXPECT_EQ(panel->lastPos(), 10950);
    EXPECT_EQ(*panel->currentWord(), word(0, 10));
    EXPECT_EQ(*panel->selectChange().word(), word(0, 10));
}

TEST_F(DocPanelTest, UpdatesDoNothingWhileTheSidePanelShowsAnotherTab) {
    // The fixture has already opened the tab, so this call takes it away again before any progress
    // arrives.
    openDocTab(false);
    toolkit::drainPosted();
    progress(10000);
    EXPECT_EQ(panel->lastPos(), 0);
    EXPECT_FALSE(panel->currentWord());
}

TEST_F(DocPanelTest, ThePlayedParagraphIsBroughtUnderTheHeaderOnlyWhenItChangesOrIsForced) {
    pinTranscript(20);
    ASSERT_TRUE(panel->autoScroll());
    progress(1000);
    EXPECT_EQ(list->offset(), column.transcriptStart() + 20) << "paragraph 0 was the last one already";

    // 21,000 ms lies in paragraph 1, which starts at 20,000, so the played paragraph changes and
    // the list jumps.
    progress(21000);
    EXPECT_EQ(panel->lastBlockIndex(), 1);
    EXPECT_EQ(list->offset(), panel->offsetUtilPara(1));
    EXPECT_NEAR(shownAt(1), AiSectionHeader::kHeight, 1) << "right under the pinned header";

    const double at = list->offset();
    // The nudge of 5 px makes a jump visible: without it, staying put and jumping to the same
    // offset would look alike.
    list->jumpTo(at + 5);
    progress(22000);
    EXPECT_EQ(list->offset(), at + 5) << "the same paragraph again does not jump";
    panel->updateDocPlayPos(22000, true);
    EXPECT_EQ(list->offset(), at);

    // The last paragraph lies below the last full screen: the jump stops at the end.
    progress((kParagraphs - 1) * 20000 + 500);
    EXPECT_GT(panel->beginOffset() + panel->rowTop(kParagraphs - 1), list->maxScrollExtent());
    EXPECT_EQ(panel->offsetUtilPara(kParagraphs - 1), list->maxScrollExtent());
    EXPECT_EQ(list->offset(), list->maxScrollExtent());
}

TEST_F(DocPanelTest, PinningTheHeaderTurnsFollowingOnAndUnpinningTurnsItOff) {
    EXPECT_FALSE(panel->autoScroll()) << "the header starts below the top";
    pinTranscript(1);
    EXPECT_TRUE(panel->autoScroll());
    EXPECT_EQ(panel->beginOffset(), column.transcriptStart());
    EXPECT_TRUE(column.transcript->header()->isPinned());
    list->jumpTo(0);
    EXPECT_FALSE(panel->autoScroll());
    EXPECT_FALSE(column.transcript->header()->isPinned());
}

TEST_F(DocPanelTest, AUsersScrollIntoTheSectionStopsTheViewFollowingUntilBackToPlay) {
    pinTranscript();
    progress(21000);
    const double followed = list->offset();
    QWheelEvent wheel(QPointF(100, 200), QPointF(100, 200), QPoint(), QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &wheel);
    // Guards the test itself: the wheel step has to go past the slack, or it would not count as a
    // scroll into the section.
    ASSERT_GT(list->offset(), panel->beginOffset() + DocPanel::kUserScrollSlack);
    EXPECT_FALSE(panel->autoScroll());
    const double read = list->offset();

    progress(41000);
    // Paragraph 2 starts at 40,000 ms and its word 1 at 41,000.
    EXPECT_EQ(*panel->currentWord(), word(2, 1)) << "the highlight still moves";
    EXPECT_EQ(list->offset(), read) << "but not the view";

    panel->scrollToPlayPos();  // no player: position 0, the first paragraph
    EXPECT_TRUE(panel->autoScroll());
    EXPECT_EQ(list->offset(), panel->offsetUtilPara(0));
    // Position 0 made paragraph 0 the last one, so 21,500 changes to paragraph 1 and scrolls to
    // the same offset as 21,000 did.
    progress(21500);
    EXPECT_EQ(list->offset(), followed) << "following again";
}

TEST_F(DocPanelTest, AJumpOfThePanelItselfIsNoUsersScroll) {
    pinTranscript();
    // Paragraph 3 lies further down than the slack allows a user to scroll, so following would end
    // here if the panel took its own jump for the user's.
    progress(61000);
    EXPECT_GT(list->offset(), panel->beginOffset() + DocPanel::kUserScrollSlack);
    EXPECT_TRUE(panel->autoScroll());
}

TEST_F(DocPanelTest, AClickedWordSeeksToItsWholeSecondAndHighlightsItsSentenceInEveryRow) {
    testenv::SeekWatch seeks;
    clickWord(0, 12);
    ASSERT_EQ(seeks.seeks.size(), 1u);
    // The word starts at 12,999 ms. Cutting to whole seconds gives 12, where rounding would give
    // 13 and skip past the word's start.
    EXPECT_EQ(seeks.seeks[0].first, 12);
    EXPECT_EQ(seeks.seeks[0].second, SeekFrom::docPanel);
    const auto shell = env.stats("fact.click", "ai_document");
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0]["c"], "function");
    EXPECT_EQ(shell[0]["d"], "ai_document_changeloacl");
    EXPECT_EQ(env.stats("fact.click", "ai_summary_asr_seek").size(), 1u);
    EXPECT_EQ(*panel->currentWord(), word(0, 12));

    // Words 18 and 19 of a paragraph and 0 to 2 of the next make one sentence.
    std::vector<int> builds;
    // Counts are compared with this baseline because the first click has already rebuilt rows.
    for (int p = 0; p < kParagraphs; ++p) builds.push_back(panel->rowBuildCount(p));
    clickWord(0, 18);
    for (int w = 0; w < kWords; ++w) {
        EXPECT_EQ(panel->wordColor(0, w), w >= 18 ? DocPanel::kSelectedColor : DocPanel::kWordColor) << w;
        EXPECT_EQ(panel->wordColor(1, w), w <= 2 ? DocPanel::kSelectedColor : DocPanel::kWordColor) << w;
    }
    EXPECT_EQ(DocPanel::kWordColor, QColor(255, 255, 255, 204));
    // Row 0 loses the sentence of word 12 (words 8 to 12) and gains that of word 18, yet both
    // changes cost a single rebuild.
    EXPECT_EQ(panel->rowBuildCount(0), builds[0] + 1) << "row 0 changes sentence";
    EXPECT_EQ(panel->rowBuildCount(1), builds[1] + 1) << "row 1 gains it";
    for (int p = 2; p < kParagraphs; ++p) EXPECT_EQ(panel->rowBuildCount(p), builds[p]) << p;

    // (5 * 20 + 10 + 2) / 5 is sentence 22, which covers words 8 to 12 and stays within paragraph
    // 5, so no neighbouring row changes.
    clickWord(5, 10);
    EXPECT_EQ(panel->rowBuildCount(0), builds[0] + 2) << "loses it";
    EXPECT_EQ(panel->rowBuildCount(1), builds[1] + 2) << "loses it";
    EXPECT_EQ(panel->rowBuildCount(5), builds[5] + 1) << "gains it";
    EXPECT_EQ(panel->rowBuildCount(3), builds[3]);
}

TEST_F(DocPanelTest, WordsShowAPointingHandAndOnlyExposedRowsArePainted) {
    const QPointF inWord = panel->wordRects(3, 4).at(0).center();
    QTest::mouseMove(panel, inWord.toPoint());
    EXPECT_EQ(panel->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(panel, QPoint(panel->width() - 1, panel->rowTop(4) - 5));
    EXPECT_NE(panel->cursor().shape(), Qt::PointingHandCursor) << "the gap between rows is no word";

    QImage image(panel->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Starts 3 px inside row 5 and is as high as the distance from row 5 to row 7, so it ends 3 px
    // inside row 7 and touches exactly three rows.
    const QRect exposed(0, panel->rowTop(5) + 3, panel->width(), panel->rowTop(7) - panel->rowTop(5));
    panel->render(&image, exposed.topLeft(), QRegion(exposed));
    EXPECT_EQ(panel->lastPainted(), (std::vector<int>{5, 6, 7}));
}

// Paints a transcript and finds, per paragraph, the first and last pixel rows with ink.
class DocPanelMeasureTest : public testenv::AISummaryTest {};

TEST_F(DocPanelMeasureTest, EachParagraphsOffsetIsWhereItsRowIsPaintedLongOnesIncluded) {
    testenv::pinAppFont();
    std::vector<std::vector<testenv::WordSpec>> paragraphs = {
        {{"短短的一句。", "a", 0, 100}},
        {},
        {{"第二段落的文字稍长一些，刚好换行到第二行上面去，看看是否仍然对齐。", "b", 200, 300}},
    };
    // Fills the empty second paragraph. Its great height would let a small error per line add up
    // to a visible offset in the paragraphs after it.
    for (int i = 0; i < 320; ++i) paragraphs[1].push_back({"一百二十行的长段落", "c", 100, 200});
    paragraphs.push_back({{"English words wrap at spaces and still line up with the rest.", "d", 300, 400}});
    testenv::putInStore({.vmFullText = VMFullText{
                             testenv::aiTaskOf<AIFullTextTask>(101, 2, testenv::transcriptOf(paragraphs))}});
    DocPanel panel(nullptr);
    panel.resize(int(DocPanel::kTextWidth), panel.heightForWidth(0));
    ASSERT_GE(panel.calParaSize(1).height(), 120 * 26) << "a paragraph of at least 120 lines";

    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so the image stays transparent wherever
    // nothing is painted.
    panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    auto inkRow = [&](int y) {
        // The alpha limit ignores the faintest edge pixels of smoothed glyphs.
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 60) return true;
        return false;
    };
    // A second sum of heights and gaps, kept apart from the panel's own: paragraph 1 has to start
    // at the height of paragraph 0 plus kGap.
    double offset = 0;
    for (int p = 0; p < panel.paragraphCount(); ++p) {
        SCOPED_TRACE(p);
        const int top = panel.rowTop(p);
        EXPECT_NEAR(panel.offsetUtilPara(p), top, 1) << "the computed offset is the painted row's";
        EXPECT_NEAR(offset, top, 1);
        offset += panel.calParaSize(p).height() + DocPanel::kGap;
        const int bottom = top + int(panel.calParaSize(p).height());
        int first = -1;
        int last = -1;
        // The search reaches 7 px beyond the row on both sides, clamped to the image, so ink that
        // spills out of the row is found and fails the checks below.
        for (int y = std::max(0, top - 7); y < std::min(image.height(), bottom + 7); ++y) {
            if (!inkRow(y)) continue;
            if (first < 0) first = y;
            last = y;
        }
        // -1 means that no ink was found; the checks below would mean nothing then.
        ASSERT_GE(first, 0);
        EXPECT_GE(first, top - 1) << "no ink above the row";
        EXPECT_LT(first, top + 26) << "the first line starts in the row's first 26 px";
        EXPECT_LE(last, bottom + 1) << "no ink below the row";
        EXPECT_GT(last, bottom - 26) << "the last line ends in the row's last 26 px";
    }
    testenv::keepForReview(image.copy(0, 0, image.width(), 400), "ai_transcript_measure");
}

TEST_F(DocPanelMeasureTest, WithoutATranscriptThePanelTakesNoSpace) {
    DocPanel panel(nullptr);
    EXPECT_EQ(panel.heightForWidth(0), 0);
    // Even a forced update has to cope with a missing transcript and leave no current word.
    panel.updateDocPlayPos(5000, true);
    EXPECT_FALSE(panel.currentWord());
}

}  // namespace doc_panel_test
}  // namespace pelk
