/*
 * Exercises the page list of a courseware in a window: which page is highlighted, when the list
 * follows playback, and what the footer, header menu, feedback sheet and mask do. Cases drive the
 * content through its video callbacks, store updates or mouse events, then read the widget and the
 * statistics. Posted work is drained before results are read, because the widgets may react from
 * the event loop. Delays run on the test clock, so the throttle and the menu's hiding can be
 * checked to the millisecond.
 */
#include "pelk_video_paly/biz/courseware/widget/courseware_content.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QWheelEvent>

#include "pelk_video_paly/biz/courseware/widget/course_content_parts.h"
#include "pelk_video_paly/biz/courseware/widget/course_message_view.h"
#include "pelk_video_paly/biz/courseware/widget/course_page_image.h"
#include "pelk_video_paly/biz/courseware/widget/courseware_footer.h"
#include "pelk_video_paly/biz/courseware/widget/courseware_header.h"
#include "pelk_video_paly/biz/courseware/widget/courseware_list_item.h"
#include "pelk_video_paly/component/feedback/feedback_panel.h"
#include "pelk_video_paly/component/pop_menu.h"
#include "tests/pelk_video_paly/biz/courseware/course_views_env.h"
#include "toolkit/ui/virtual_list.h"

namespace pelk {
namespace courseware_content_test {

// Hears the seeks the video manager announces.
class SeekWatch : public VideoManagerEventObserver {
public:
    SeekWatch() { videoManager().addObserver(this); }
    ~SeekWatch() override { videoManager().removeObserver(this); }
    // A copy would not be registered itself, yet its destructor would still call removeObserver.
    SeekWatch(const SeekWatch&) = delete;
    SeekWatch& operator=(const SeekWatch&) = delete;
    void onWillSeekPos(int seconds, std::optional<SeekFrom> from) override {
        seeks.emplace_back(seconds, from);
    }
    std::vector<std::pair<int, std::optional<SeekFrom>>> seeks;
};

class CoursewareContentTest : public testenv::CourseContentViewsTest {
protected:
    // A negative dy turns the wheel towards the end of the list, and 120 is one notch. The event
    // goes straight to the list, so it does not depend on where the pointer is.
    void wheel(int dy = -120) {
        QWheelEvent event(QPointF(100, 200), QPointF(100, 200), {}, QPoint(0, dy), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(content->list(), &event);
        toolkit::drainPosted();
    }
    std::vector<toolkit::Json> returnPlays() { return env.stats("fact.exposure", "ai_lecture_returnplay"); }
};

TEST_F(CoursewareContentTest, APositionBeforeTheFirstPageHighlightsTheFirstOnlyWithTheTabShown) {
    // The pages start at 5, 15, 25, 35 and 45 s. A position of 1000 ms comes before them all, and
    // 26000 ms falls in the third page, index 2.
    open(courseOf(5, 5000));
    content->onDidUpdateProgress(1000, 60000);
    EXPECT_EQ(content->currentIndex(), -1) << "the tab is not on screen";
    showCourseTab();
    content->onDidUpdateProgress(1000, 60000);
    EXPECT_EQ(content->currentIndex(), 0);
    ASSERT_NE(content->item(0), nullptr);
    EXPECT_TRUE(content->item(0)->isCurrent());
    EXPECT_TRUE(content->item(0)->image()->isCurrent());
    content->onDidUpdateProgress(26000, 60000);
    EXPECT_EQ(content->currentIndex(), 2);
    EXPECT_FALSE(content->item(0)->isCurrent());
    EXPECT_TRUE(content->item(2)->isCurrent());
    testenv::screenshot(window.get(), "course_content_current");
}

TEST_F(CoursewareContentTest, AHandScrollStopsFollowingAndIsReportedAtMostOncePerSecond) {
    open(courseOf(20));
    showCourseTab();
    // Pages start every 10 s from 0, so 31000 ms lies in the one starting at 30000, index 3.
    content->onDidUpdateProgress(31000, 600000);
    ASSERT_EQ(content->currentIndex(), 3);

    wheel();
    // The hand scroll drops the highlight along with the following, until the next position or
    // seek sets it again.
    EXPECT_EQ(content->currentIndex(), -1);
    EXPECT_FALSE(content->following());
    auto reported = returnPlays();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0]["c"], "function");
    EXPECT_EQ(reported[0]["d"], "ai_lecture_returnplay");

    // "返回播放位置" moves the list itself to the engine's position (no video here: the
    // start), and that is no scroll of the user's.
    click(content->footer()->item("返回播放位置"));
    EXPECT_TRUE(content->following());
    EXPECT_EQ(content->currentIndex(), 0);
    EXPECT_TRUE(content->isShowingOnList(0));
    EXPECT_EQ(content->list()->offset(), content->list()->offsetFor(0, 0));
    EXPECT_EQ(clicks("playing").size(), 1u);
    EXPECT_EQ(returnPlays().size(), 1u);

    // Within the second the user's scroll is dropped whole.
    testenv::clock().advance(CoursewareContent::kScrollThrottleMs - 1);
    wheel();
    EXPECT_EQ(returnPlays().size(), 1u);
    testenv::clock().advance(2);
    wheel();
    EXPECT_EQ(returnPlays().size(), 2u);
    EXPECT_FALSE(content->following());

    // Not following, progress moves the highlight but not the list.
    const double offset = content->list()->offset();
    // 151000 ms is in the page starting at 150000, index 15, far from the rows on screen; a
    // following list would have to move.
    content->onDidUpdateProgress(151000, 600000);
    EXPECT_EQ(content->currentIndex(), 15);
    EXPECT_EQ(content->list()->offset(), offset);
    testenv::clock().advance(1000);
}

TEST_F(CoursewareContentTest, SeeksFollowOnlyFromTheSliderWithTheTabShown) {
    struct Case {
        std::optional<SeekFrom> from;
        bool tabShown;
        bool follows;
    };
    const std::vector<Case> cases = {
        {SeekFrom::sliderbar, true, true},    {SeekFrom::sliderbar, false, false},
        {SeekFrom::note, true, false},        {std::nullopt, true, false},
        {SeekFrom::courcePanel, true, false},
    };
    for (const auto& c : cases) {
        // Each row builds a new content in the same window, deleted at the end of the row. The
        // tab's state sits in the store and carries over, so it is set anew for each.
        open(courseOf(30));
        showCourseTab(c.tabShown);
        // Seeks come in seconds while progress comes in milliseconds: 201 s is in the page
        // starting at 200 s, index 20.
        content->onWillSeekPos(201, c.from);
        // docPanel only fills in for a missing source in the failure message.
        EXPECT_EQ(content->following(), c.follows) << int(c.from.value_or(SeekFrom::docPanel));
        EXPECT_EQ(content->currentIndex(), 20);
        EXPECT_EQ(content->isShowingOnList(20), c.follows) << "scrolled in only while following";
        // The same page again, the list moved away meanwhile: a following seek brings it back.
        content->list()->jumpTo(0);
        content->onWillSeekPos(205, c.from);
        EXPECT_EQ(content->isShowingOnList(20), c.follows);
        delete content;
    }
}

TEST_F(CoursewareContentTest, APageAlreadyFullyShownIsNotScrolledTo) {
    open(courseOf(30));
    showCourseTab();
    // 11 s is in the page starting at 10 s, index 1, which already fits in the window below the
    // first.
    content->onWillSeekPos(11, SeekFrom::sliderbar);
    EXPECT_EQ(content->currentIndex(), 1);
    EXPECT_EQ(content->list()->offset(), 0) << "page 2 shows whole at the top";
    // 41 s gives index 4. A one-line page is about 194 px high (166 + 17.5 + 10), so four of them
    // take some 776 px and the fifth starts below the 640 px window. The list has to scroll, and
    // puts that page at its top.
    content->onWillSeekPos(41, SeekFrom::sliderbar);
    EXPECT_TRUE(content->isShowingOnList(4));
    EXPECT_EQ(content->list()->offset(), content->list()->offsetFor(4, 0));
}

TEST_F(CoursewareContentTest, ClickingAPageSeeksThereAndSaysWhere) {
    auto data = courseOf(3);
    // Half a second past 65 s: the seek and the toast both drop the fraction, giving 65 and 01:05,
    // where rounding would give 66. The starts are changed before open() so that the list is built
    // from them.
    data->detail->detailList[1]->start = 65500;
    data->detail->detailList[2]->start = 80000;
    open(data);
    showCourseTab();
    SeekWatch seekWatch;
    auto* item = content->item(1);
    ASSERT_NE(item, nullptr);
    click(item, item->timeRect().center());
    ASSERT_FALSE(seekWatch.seeks.empty());
    EXPECT_EQ(seekWatch.seeks[0], (std::pair<int, std::optional<SeekFrom>>{65, SeekFrom::courcePanel}));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->text, "已定位至 01:05");
    EXPECT_EQ(clicks("seek").size(), 1u);
    EXPECT_EQ(content->currentIndex(), 1) << "the seek it made highlights the page";
    // The page's own seek carries courcePanel as its source, which highlights without following.
    EXPECT_FALSE(content->following());
}

TEST_F(CoursewareContentTest, TheFooterOffersWhatTheListAllows) {
    // The detail is present but holds no pages, which is what brings up the empty view.
    open(courseOf(0));
    ASSERT_NE(content->emptyView(), nullptr);
    EXPECT_EQ(content->emptyView()->text(), "课件内容为空");
    EXPECT_EQ(content->footer()->shown(), QStringList{"效果反馈"});
    testenv::screenshot(window.get(), "course_content_empty");

    // New data reaches the same content through the store, without reopening it.
    showCourse(courseOf(20));
    EXPECT_EQ(content->emptyView(), nullptr);
    const QRect bar = content->footer()->geometry();
    EXPECT_EQ(bar.size(), QSize(314, 32));
    // QRect's bottom() is the last pixel inside, so one more is taken off to get the 12 px gap
    // below the bar.
    EXPECT_EQ(kHeight - bar.bottom() - 1, 12);
    EXPECT_EQ(bar.left(), (kWidth - 314) / 2);
    EXPECT_EQ(content->footer()->shown(), (QStringList{"返回播放位置", "效果反馈"}));
    // Aligned to the bar's right end.
    EXPECT_EQ(content->footer()->item("效果反馈")->geometry().right(), 313);

    // Far enough down for the list to count as away from the top, which adds the third entry.
    content->list()->jumpTo(800);
    toolkit::drainPosted();
    EXPECT_TRUE(content->awayFromTop());
    EXPECT_EQ(content->footer()->shown(), (QStringList{"返回顶部", "返回播放位置", "效果反馈"}));
    testenv::screenshot(window.get(), "course_content_scrolled");
    click(content->footer()->item("返回顶部"));
    EXPECT_EQ(content->list()->offset(), 0);
    EXPECT_FALSE(content->following());
    EXPECT_EQ(clicks("top").size(), 1u);
    EXPECT_EQ(content->footer()->shown(), (QStringList{"返回播放位置", "效果反馈"}));
}

TEST_F(CoursewareContentTest, FeedbackOpensTheSheetAndReportsTheChosenProblemsInOrder) {
    // In the sheet's own order: an option's place here is the index passed to optionRect.
    const QStringList options = {"无法提取",   "重复截图", "重要页缺失",   "涂画内容多",
                                 "页面不清晰", "空白页",   "语言类型不对", "内容侵权违规"};
    struct Case {
        SubPanelState sub;
        int right;
    };
    open(courseOf(3));
    // The sheet's right edge without and with the note sub-panel open, compared after the loop.
    int right[2] = {0, 0};
    for (const auto& c : {Case{SubPanelState::none, 0}, Case{SubPanelState::note, 354}}) {
        store().dispatch(UpdateWindowStateAction{.subPanelState = c.sub});
        toolkit::drainPosted();
        click(content->footer()->item("效果反馈"));
        // The sheet of this opening: the one before may wait for its deletion still.
        const auto sheets = window->findChildren<FeedbackPanel*>();
        ASSERT_FALSE(sheets.isEmpty());
        auto* sheet = sheets.back();
        EXPECT_EQ(sheet->sheetRect().width(), 338);
        EXPECT_EQ(sheet->height() - sheet->sheetRect().bottom() - 1, 48);
        right[c.right ? 1 : 0] = sheet->sheetRect().right();
        if (!c.right) testenv::screenshot(window.get(), "course_content_feedback");
        // Chosen out of order, reported in the sheet's order.
        click(sheet, sheet->optionRect(options.indexOf("空白页")).center());
        click(sheet, sheet->optionRect(options.indexOf("重复截图")).center());
        click(sheet, sheet->submitRect().center());
        toolkit::drainPosted();
        EXPECT_EQ(clicks("feedback_submit").back()["feedback_content"], "重复截图,空白页");
    }
    EXPECT_EQ(right[0] - right[1], 354) << "moved left of the open sub-panel";
    // One exposure for each of the two openings.
    EXPECT_EQ(exposures("feedback").size(), 2u);
}

TEST_F(CoursewareContentTest, TheMaskCoversTheListWhileTheCoursewareIsGeneratedAgain) {
    open(courseOf(3));
    EXPECT_EQ(content->mask(), nullptr);
    // An update naming just the flag; the pages stay in place under the mask.
    store().dispatch(CourseUpdateAction{.isRegenerating = true});
    toolkit::drainPosted();
    ASSERT_NE(content->mask(), nullptr);
    // The mask takes the whole content, header and footer included, so it has to match the
    // content's own rectangle.
    EXPECT_EQ(content->mask()->geometry(), content->rect());
    EXPECT_EQ(content->mask()->boxRect().size(), QSize(164, 48));
    testenv::screenshot(window.get(), "course_content_regenerating");
    store().dispatch(CourseUpdateAction{.isRegenerating = false});
    toolkit::drainPosted();
    EXPECT_EQ(content->mask(), nullptr);
}

TEST_F(CoursewareContentTest, TheListEndsWithTheDisclaimer) {
    open(courseOf(2));
    content->list()->jumpTo(content->list()->maxScrollExtent());
    // Rows 0 and 1 are the two pages, so the closing block is row 2. The cast gives null if the
    // row is not built or is of another type, which the assertion below catches.
    auto* closing = qobject_cast<CourseClosingBlock*>(content->list()->builtRow(2));
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(content->list()->count(), 3);
    // The block's rectangle is in its parent's coordinates, so it is mapped to the list's before
    // being held against the list's height.
    const QRect onScreen(closing->mapTo(content->list(), QPoint(0, 0)), closing->size());
    EXPECT_LE(onScreen.bottom(), content->list()->height());
    testenv::screenshot(window.get(), "course_content_end");
}

// Moves the pointer through the window's handle, so Qt itself works out which widget is entered
// and left. The hiding delay hangs on those events.
class CourseExportMenuTest : public CoursewareContentTest {
protected:
    void moveTo(QPoint at) {
        QTest::mouseMove(window->windowHandle(), at);
        toolkit::drainPosted();
    }
    // In window coordinates, which is what moveTo expects.
    QPoint centreOf(QWidget* w) const { return w->mapTo(window.get(), w->rect().center()); }
};

TEST_F(CourseExportMenuTest, HoveringTheEntryHangsTheMenuAndLeavingElsewhereHidesItLater) {
    open(courseOf(3));
    auto* entry = content->header()->exportEntry();
    EXPECT_EQ(entry->objectName(), "courseware-export");
    EXPECT_EQ(entry->size(), QSize(56, 22));
    // The pointer first rests elsewhere, so that the next move really enters the entry.
    moveTo({5, 300});
    moveTo(centreOf(entry));
    auto& menu = content->header()->menu();
    ASSERT_TRUE(menu.isShown());
    EXPECT_TRUE(content->header()->isExportHovered());
    auto* rows = qobject_cast<CourseExportMenu*>(menu.menu());
    ASSERT_NE(rows, nullptr);
    const QPoint anchor = entry->mapTo(window.get(), QPoint(0, 0));
    const QPoint at = rows->mapTo(window.get(), QPoint(0, 0));
    // At 136 px wide the menu runs from 72 px left of the entry to 64 px right of its left edge, 8
    // px beyond the 56 px entry.
    EXPECT_EQ(at.x(), anchor.x() - 72);
    EXPECT_EQ(at.y(), anchor.y() + entry->height() + 4);
    EXPECT_EQ(rows->width(), 136);
    const QStringList labels = {"导出PDF", "导出PPT", "导出Word"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows->label(i), labels[i]);
        EXPECT_EQ(rows->rowRect(i).size(), QSize(128, 36));
        EXPECT_EQ(rows->badgeRect(i).size(), QSize(32, 12));
    }
    testenv::screenshot(window.get(), "course_content_export_menu");

    // Onto the menu within the delay: it stays.
    moveTo(centreOf(rows));
    // Well past the delay that began on leaving the entry: reaching the menu must have cancelled
    // the hiding.
    testenv::clock().advance(CoursewareHeader::kHideDelayMs + 50);
    EXPECT_TRUE(menu.isShown());
    // Back on the entry and away to the list: hidden only after the delay.
    moveTo(centreOf(entry));
    moveTo({5, 300});
    // The two steps pin the moment: still shown one millisecond before the delay is up, hidden
    // when it is.
    testenv::clock().advance(CoursewareHeader::kHideDelayMs - 1);
    EXPECT_TRUE(menu.isShown());
    testenv::clock().advance(1);
    EXPECT_FALSE(menu.isShown());
    EXPECT_FALSE(content->header()->isExportHovered());
}

TEST_F(CourseExportMenuTest, ARowExportsTheVideosCoursewareInThatFormat) {
    open(courseOf(3));
    auto* entry = content->header()->exportEntry();
    // A hand-made enter event, with the same point given in widget, window and screen coordinates.
    // It opens the menu without moving the pointer.
    QEnterEvent enter(QPointF(5, 5), entry->mapTo(window.get(), QPointF(5, 5)),
                      entry->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(entry, &enter);
    auto* menu = qobject_cast<CourseExportMenu*>(content->header()->menu().menu());
    ASSERT_NE(menu, nullptr);
    click(menu, menu->rowRect(1).center());
    // Choosing a row closes the menu at once, with no hiding delay to wait out.
    EXPECT_FALSE(content->header()->menu().isShown());
    // The request leaves asynchronously, so the case runs real events until the server has
    // recorded it.
    testenv::detail::settleOnRealEvents([&] { return !env.aiRequests("/ai/courseware/export").empty(); },
                                        10000);
    const auto sent = env.aiRequests("/ai/courseware/export");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bodyOf(sent[0])["type"], CourseExportOption{CourseExportOption::ExportType::ppt}.requestType());
    EXPECT_EQ(clicks("export").back()["export_format"], "ppt");
    store().dispatch(CourseResetAction{});
}

}  // namespace courseware_content_test
}  // namespace pelk
