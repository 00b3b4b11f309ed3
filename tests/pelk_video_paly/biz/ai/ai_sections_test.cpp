/*
 * Puts tasks in the store, builds an AiSectionsColumn, then clicks or hovers and reads the
 * clipboard, toast, statistics, row extents or pixels. Copying waits for a quiet time and the menu
 * for its delays, so a case has to advance the test clock before it looks at the result. The
 * clipboard and the toast outlive a single case, which is why the base fixture resets the first at
 * the start and lets the second run out at the end. The export menu cases hover through the real
 * window, and the screenshot cases also check colours in the image.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTest>

#include "pelk_video_paly/biz/ai/widgets/ai_abstract_card.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_rows.h"
#include "pelk_video_paly/biz/document/ai_doc_export_panel.h"
#include "pelk_video_paly/component/popover.h"
#include "tests/pelk_video_paly/biz/ai/ai_sections_env.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/support/app_font.h"
#include "tests/support/wait_for.h"

// The abstract and transcript sections in the tab's list: their headers' buttons, the
// copy pattern, the abstract's fold and the transcript's export menu.
namespace pelk {
namespace ai_sections_test {

using testenv::aiTaskOf;
using testenv::putInStore;

// Lets a case tell a clipboard nobody wrote to from one that was given an empty text.
constexpr const char* kSentinel = "left by someone else";

class AiSectionsTest : public testenv::AISummaryTest {
protected:
    // The clipboard belongs to the whole process, so each case starts by covering what the one
    // before it copied.
    AiSectionsTest() { QGuiApplication::clipboard()->setText(QString::fromLatin1(kSentinel)); }
    // A confirming toast ends with the case.
    ~AiSectionsTest() override { testenv::clock().advance(Toast::kDefaultLifetimeMs + 1000); }

    // Puts an abstract of the given raw status in the store; the copy and fold cases use 2, a
    // finished task.
    static void setAbstract(int status, const std::string& text) {
        putInStore({.vmFullTextAbstract =
                        VMFullTextAbstract{aiTaskOf<AIFullTextAbstractTask>(102, status, {text})}});
    }
    // Without a text this stores an empty transcript, which is enough where only the status
    // matters.
    static void setTranscript(int status, AIFullText text = {}) {
        putInStore({.vmFullText = VMFullText{aiTaskOf<AIFullTextTask>(101, status, std::move(text))}});
    }
    static void click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        toolkit::drainPosted();
    }
    // Moves the clock past the copy debounce and lets the clipboard write end.
    static void settleCopy() {
        // The copy comes 300 ms after the last click, so this step is just long enough when called
        // right after one.
        testenv::clock().advance(300);
        toolkit::drainPosted();
    }
    std::size_t clicks(const char* arg1) { return env.stats("fact.click", arg1).size(); }
};

// Each click starts the wait anew, so the two clicks end in one copy, one statistic and one toast.
TEST_F(AiSectionsTest, TwoCopyClicksWithinTheQuietTimeCopyOnce) {
    setAbstract(2, "一段摘要");
    testenv::AiSectionsColumn column;
    click(column.abstract->copyButton());
    testenv::clock().advance(200);
    click(column.abstract->copyButton());
    // The clicks fall at 0 and 200 and the clock now stands at 499. The first click alone would
    // have copied at 300, and the second is due at 500, so nothing may have happened yet.
    testenv::clock().advance(299);
    EXPECT_EQ(clicks("ai_summary_abstract_copy"), 0u) << "still inside the quiet time of the second click";
    settleCopy();
    EXPECT_EQ(clicks("ai_summary_abstract_copy"), 1u);
    EXPECT_EQ(testenv::clipboardText(), "一段摘要");
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->text, "已复制到剪贴板");
}

// The statistic counts the click and not a successful write: it is sent even though the clipboard
// keeps the sentinel and no toast appears.
TEST_F(AiSectionsTest, AnEmptyAbstractReportsTheCopyButWritesNothing) {
    setAbstract(2, "");
    testenv::AiSectionsColumn column;
    click(column.abstract->copyButton());
    settleCopy();
    EXPECT_EQ(clicks("ai_summary_abstract_copy"), 1u);
    EXPECT_EQ(testenv::clipboardText(), kSentinel);
    EXPECT_FALSE(toast());
}

TEST_F(AiSectionsTest, TheTranscriptCopiesOneLinePerParagraph) {
    setTranscript(2, testenv::transcriptOf({{{"a", "s1", 0, 100}, {"b", "s1", 100, 200}},
                                            {{"c", "s2", 300, 400}, {"d", "s2", 400, 500}}}));
    testenv::AiSectionsColumn column;
    click(column.transcript->copyButton());
    settleCopy();
    // Words are joined without a space and paragraphs with one line break, with none after the
    // last.
    EXPECT_EQ(testenv::clipboardText(), "ab\ncd");
    EXPECT_EQ(clicks("ai_summary_asr_copy"), 1u);
}

TEST_F(AiSectionsTest, TheHeadersButtonsShowOnlyForAFinishedTask) {
    struct Case {
        int status;
        bool shown;
    };
    // The column is built before the tasks are stored, so the buttons have to follow the store and
    // not just the state at construction.
    testenv::AiSectionsColumn column;
    // The finished status comes last, so the buttons must also come back after they were hidden.
    for (const Case& c : {Case{1, false}, Case{3, false}, Case{4, false}, Case{2, true}}) {
        SCOPED_TRACE(c.status);
        setTranscript(c.status);
        setAbstract(c.status, "摘要");
        EXPECT_EQ(column.transcript->copyButton()->isVisibleTo(column.window.get()), c.shown);
        EXPECT_EQ(column.transcript->exportButton()->isVisibleTo(column.window.get()), c.shown);
        EXPECT_EQ(column.abstract->copyButton()->isVisibleTo(column.window.get()), c.shown);
    }
}

// The button does not depend on the length of the text: three characters fit on one line, and it
// is offered all the same.
TEST_F(AiSectionsTest, AShortAbstractStillOffersToExpandAndExpandedKeepsRoomForTheButton) {
    setAbstract(2, "短摘要");
    testenv::AiSectionsColumn column;
    auto* card = column.abstract->card();
    auto* button = card->expandButton();
    EXPECT_TRUE(button->isVisibleTo(column.window.get()));
    EXPECT_EQ(button->text(), QString::fromUtf8("展开"));

    click(button);
    EXPECT_TRUE(column.abstract->expanded());
    EXPECT_EQ(button->text(), QString::fromUtf8("收起"));
    EXPECT_GE(button->geometry().top(), card->textBottom()) << "the button sits below the last line";
    // The list keeps its own extent for the row. It matches the card only if the click led to
    // heightChanged and the list measured row 1 again.
    EXPECT_EQ(column.list->rowExtent(1), column.abstract->heightForWidth(column.list->width()))
        << "the list took the grown card";
    testenv::screenshot(column.window.get(), "ai_abstract_expanded");

    click(button);
    EXPECT_FALSE(column.abstract->expanded());
    const auto more = env.stats("fact.click", "ai_summary_abstract_more");
    ASSERT_EQ(more.size(), 2u);
    // click_pos names what the click did: the first one opened the card and the second closed it.
    EXPECT_EQ(more[0]["click_pos"], "unfold");
    EXPECT_EQ(more[1]["click_pos"], "fold");
}

TEST_F(AiSectionsTest, ALongAbstractIsCutToThreeLinesUntilExpanded) {
    std::string text;
    // Five characters forty times make 200, enough to fill well over three lines at the list's
    // width.
    for (int i = 0; i < 40; ++i) text += "摘要的内容";
    setAbstract(2, text);
    testenv::AiSectionsColumn column;
    const int collapsed = column.abstract->heightForWidth(column.list->width());
    EXPECT_EQ(collapsed, 2 * AiAbstractCard::kPadding + 3 * AiAbstractCard::kLineHeight);
    testenv::screenshot(column.window.get(), "ai_abstract_collapsed");
    click(column.abstract->card()->expandButton());
    // Asking for more than one extra line shows that the hidden text came back, not just a
    // slightly taller card.
    EXPECT_GT(column.abstract->heightForWidth(column.list->width()), collapsed + AiAbstractCard::kLineHeight);
}

class ExportMenuTest : public AiSectionsTest {
protected:
    // Members are built before the constructor's body runs, so the column exists before the
    // transcript is stored and updates when it arrives.
    testenv::AiSectionsColumn column;
    Popover* popover = nullptr;

    ExportMenuTest() {
        // The export button shows only for a finished task, so there has to be one before anything
        // can hover over it. A single word is enough.
        setTranscript(2, testenv::transcriptOf({{{"字", "s1", 0, 100}}}));
        popover = column.transcript->exportPopover();
    }
    // This body runs before the column is destroyed, so a close delay or animation still under way
    // can end while the popover exists.
    ~ExportMenuTest() override { testenv::clock().advance(1000); }
    // The pointer at a point of the window, as Qt moves it there.
    void moveTo(QPoint at) {
        // The move goes to the window handle and not to a widget, so Qt itself finds the widget
        // under the point and sends the enter and leave events that hovering relies on.
        QTest::mouseMove(column.window->windowHandle(), at);
        toolkit::drainPosted();
    }
    QPoint centreOf(QWidget* w) const { return w->mapTo(column.window.get(), w->rect().center()); }
};

TEST_F(ExportMenuTest, HoveringTheButtonHangsTheMenuBelowItAndLeavingBothClosesItLater) {
    auto* button = column.transcript->exportButton();
    // Starts from a point off the button, so that the next move is a real entry.
    moveTo({5, 300});
    moveTo(centreOf(button));
    // The menu is fully open after the animation time alone, which means that opening, unlike
    // closing, has no delay before it.
    testenv::clock().advance(Popover::kAnimationMs);
    ASSERT_TRUE(popover->isFullyOpen());
    auto* menu = qobject_cast<AiDocExportPanel*>(popover->content());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->height(), 152);
    const QRect anchor(button->mapTo(column.window.get(), QPoint(0, 0)), button->size());
    const QRect shown = popover->contentGeometry();
    EXPECT_EQ(shown.right(), anchor.right()) << "right offset 0";
    // The menu is 152 high and its bottom lies 160 below the button's, which leaves a gap of 160 -
    // 152 = 8 between them.
    EXPECT_EQ(shown.bottom(), anchor.bottom() + 160) << "bottom offset -160";
    testenv::screenshot(column.window.get(), "ai_transcript_export_menu");

    moveTo(shown.center());
    // Waits longer than the close delay: had leaving the button still counted, the menu would have
    // begun to close by now.
    testenv::clock().advance(Popover::kCloseDelayMs + 50);
    EXPECT_TRUE(popover->isOpen()) << "moving onto the menu keeps it open";
    moveTo({5, 500});
    // Ten milliseconds before the delay runs out the menu is still open. The next step covers
    // those ten and then the whole closing animation.
    testenv::clock().advance(Popover::kCloseDelayMs - 10);
    EXPECT_TRUE(popover->isOpen());
    testenv::clock().advance(10 + Popover::kAnimationMs);
    EXPECT_FALSE(popover->isOpen());
}

TEST_F(ExportMenuTest, TheMenuListsFourFormatsEachWithTheBadgeAndSubtitlesExportSrt) {
    // The panel is built directly, without the popover, so its rows can be measured and clicked
    // with no hovering.
    AiDocExportPanel menu;
    menu.show();
    ASSERT_EQ(menu.viewModel().supportOptions.size(), 4u);
    const std::vector<QString> labels = {"导出pdf", "导出word", "导出字幕", "导出txt"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(menu.label(i), labels[i]);
        EXPECT_EQ(menu.rowRect(i).height(), AiDocExportPanel::kRowHeight);
        if (i > 0) {
            EXPECT_GT(menu.rowRect(i).top(), menu.rowRect(i - 1).top()) << "top to bottom";
        }
    }
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/") + QString::fromLatin1(AiDocExportPanel::kBadge)));
    EXPECT_EQ(menu.height(), 152);

    // The answer is a refusal, which is enough here: the case reads only the request and the click
    // statistic, not an exported file.
    env.cloud.server.script("POST", "/ai/manuscript/export",
                            fake_cloud::HttpAnswer::json(R"({"code":1,"msg":"busy"})"));
    // The rows are areas of a single widget, so the click is aimed at the middle of row 2, the
    // subtitles.
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.rowRect(2).center());
    testenv::detail::settleOnRealEvents([&] { return !env.aiRequests("/ai/manuscript/export").empty(); },
                                        10000);
    // Lets the answer arrive as well, so that no request is still open when the case ends.
    testenv::settleCloudRequests();
    toolkit::drainPosted();
    const auto exports = env.aiRequests("/ai/manuscript/export");
    ASSERT_EQ(exports.size(), 1u);
    // The request carries the format's code, while the statistic below carries its name.
    EXPECT_EQ(bodyOf(exports[0])["type"], exportTypeCode(ExportType::srt));
    const auto reported = env.stats("fact.click", "ai_summary_asr_export");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0]["export_format"], "srt");
}

// The sections as a user sees them in the side panel, kept for review.
class AiSectionsScreenshots : public AiSectionsTest {
protected:
    // Pinned as a member, before a case builds its widgets, so that text is measured and drawn in
    // the same font.
    QFont font = testenv::pinAppFont();
};

TEST_F(AiSectionsScreenshots, RunningAndFailedTasksShowTheirRows) {
    putInStore({.vmFullText = VMFullText{aiTaskOf<AIFullTextTask>(101, 3)},
                .vmFullTextAbstract = VMFullTextAbstract{aiTaskOf<AIFullTextAbstractTask>(102, 1)}});
    testenv::AiSectionsColumn column;
    testenv::clock().advance(500);
    const QImage image = testenv::screenshot(column.window.get(), "ai_sections_status_rows");
    // Rows 1 and 3 are the two bodies: 94 is the height of an abstract's status row and 198 that
    // of a transcript's.
    EXPECT_EQ(column.list->rowExtent(1), 94);
    EXPECT_EQ(column.list->rowExtent(3), 198);
    // The retry link is drawn in the link blue.
    auto* row = qobject_cast<AiSectionBadCase*>(column.transcript->box()->row());
    ASSERT_NE(row, nullptr);
    const QRect link(row->retry()->mapTo(column.window.get(), QPoint(0, 0)), row->retry()->size());
    int blue = 0;
    for (int y = link.top(); y <= link.bottom(); ++y)
        for (int x = link.left(); x <= link.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Adds 1 for each pixel with strong blue and little red. The limit of 10 is low
            // because most of the link's rectangle is background.
            blue += c.blue() > 180 && c.red() < 140;
        }
    EXPECT_GT(blue, 10);
}

TEST_F(AiSectionsScreenshots, APinnedTranscriptHeaderIsOpaqueOverTheHighlightedSentence) {
    std::vector<std::vector<testenv::WordSpec>> paragraphs;
    for (int p = 0; p < 12; ++p) {
        std::vector<testenv::WordSpec> words;
        for (int w = 0; w < 16; ++w) {
            // Each paragraph covers 16000 and each word starts 1000 after the one before, so word
            // 1 of paragraph 2 starts at 2 * 16000 + 1000 = 33000. Words last 900, which leaves a
            // gap of 100 between them.
            const std::int64_t start = p * 16000 + w * 1000;
            // Six words make a sentence, counted across paragraphs: the last word of paragraph 0
            // is number 15 and the first of paragraph 1 is number 16, and both fall in s2.
            words.push_back({w % 3 ? "我们讨论" : "这个问题，", "s" + std::to_string((p * 16 + w) / 6), start,
                             start + 900});
        }
        paragraphs.push_back(std::move(words));
    }
    setAbstract(2, "这段视频介绍了转写面板如何跟随播放：当前句子高亮，点击任一词语即可跳到那里播放。");
    setTranscript(2, testenv::transcriptOf(paragraphs));
    openDocTab();
    testenv::AiSectionsColumn column;
    // Going 30 past the start of the section pins its header and moves text beneath it.
    column.list->jumpTo(column.transcriptStart() + 30);
    // 33000 is the start of word 1 in paragraph 2, the word whose rectangle is examined below.
    column.panel()->updateDocPlayPos(33000);
    toolkit::drainPosted();
    const QImage image = testenv::screenshot(column.window.get(), "ai_sections_transcript_following");
    ASSERT_TRUE(column.transcript->header()->isPinned());
    // Opaque: between the title and the buttons only the panel's colour, none of the
    // text scrolled beneath it.
    int other = 0;
    // The colour must stay the same as the window colour set in AiSectionsColumn, since each pixel
    // that differs from it counts as text showing through.
    for (int y = 0; y < AiSectionHeader::kHeight; ++y)
        for (int x = 130; x < 200; ++x) other += image.pixelColor(x, y) != QColor(0x1E, 0x1F, 0x24);
    EXPECT_EQ(other, 0);
    const auto rects = column.panel()->wordRects(2, 1);
    // The rectangles are in the panel's coordinates and the image in the window's, so they have to
    // be shifted before pixels are read.
    const QRect word =
        rects.at(0).toRect().translated(column.panel()->mapTo(column.window.get(), QPoint(0, 0)));
    int blue = 0;
    for (int y = word.top(); y <= word.bottom(); ++y)
        for (int x = word.left(); x <= word.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            blue += c.blue() > 180 && c.red() < 140;
        }
    EXPECT_GT(blue, 10) << "the played sentence is blue";
}

}  // namespace ai_sections_test
}  // namespace pelk
