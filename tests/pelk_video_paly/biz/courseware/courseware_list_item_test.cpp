/*
 * Covers one row of the courseware list: how its summary is measured and folded, what its picture
 * box and tools show for a page's fields, and how the full view opens from it. The layout and
 * full-view list are tested directly, without a window; the other cases open a content over store
 * data and reach rows by index. Heights checked in the layout tests come back as row extents in
 * the widget tests, so a change to one must be carried to the other. Pictures arrive
 * asynchronously and their retries wait on the test clock, which is why some cases settle both.
 */
#include "pelk_video_paly/biz/courseware/widget/courseware_list_item.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QUuid>

#include "pelk_video_paly/biz/courseware/widget/course_full_view.h"
#include "pelk_video_paly/biz/courseware/widget/course_page_image.h"
#include "pelk_video_paly/biz/courseware/widget/course_summary_layout.h"
#include "pelk_video_paly/biz/courseware/widget/courseware_content.h"
#include "pelk_video_paly/biz/courseware/widget/edit_toolbox.h"
#include "pelk_video_paly/component/feedback/image_edit_tool_item.h"
#include "pelk_video_paly/component/image_preview/image_preview_function_bar.h"
#include "pelk_video_paly/component/image_preview/image_preview_helper.h"
#include "pelk_video_paly/component/image_preview/image_preview_viewer.h"
#include "pelk_video_paly/component/network_image.h"
#include "tests/pelk_video_paly/biz/courseware/course_views_env.h"
#include "tests/support/hostile_server.h"
#include "toolkit/core/platform.h"
#include "toolkit/ui/virtual_list.h"

namespace pelk {
namespace courseware_list_item_test {

// A paragraph of `n` wide characters: 20 of them fill the summary's 240 px line.
QString wide(int n) {
    // That makes 240 / 20 = 12 px a character, so a 21st one starts a second line.
    return QString(n, QChar(0x8BFE));
}

TEST(CourseSummaryLayoutTest, LinesAreCountedPerParagraphAtTheSummarysWidth) {
    struct Case {
        QString text;
        int lines;
        bool isLong;
    };
    // A paragraph takes at least one line, even when empty, and wraps by itself: two of 30
    // characters take 2 lines each, 4 in all. A summary is long from the fourth line on.
    const std::vector<Case> cases = {
        {"一", 1, false},
        {"", 1, false},
        {"一\n二\n三", 3, false},
        {"一\n\n三", 3, false},  // the blank line counts
        {"一\n二\n三\n四", 4, true},
        {wide(20), 1, false},
        {wide(21), 2, false},
        {wide(100), 5, true},
        {wide(30) + "\n" + wide(30), 4, true},
    };
    for (const auto& c : cases) {
        const auto layout = CourseSummaryLayout::measure(c.text);
        EXPECT_EQ(layout.lineCount, c.lines) << c.text.toStdString();
        EXPECT_EQ(layout.isLong, c.isLong) << c.text.toStdString();
        // Three lines give 166 + 52.5 + 10 = 228.5, four give 246.
        EXPECT_DOUBLE_EQ(layout.contentHeight, 166 + 17.5 * c.lines + 10);
        // A long summary has one folded height whatever its length; a short one has nothing to
        // fold and keeps its own.
        EXPECT_EQ(layout.itemHeight(false), c.isLong ? 227 : layout.contentHeight);
        // Unfolded, a long summary takes 22 more for the control beneath its text: 246 + 22 = 268
        // for four lines.
        EXPECT_EQ(layout.itemHeight(true), c.isLong ? layout.contentHeight + 22 : layout.contentHeight);
        // The folded text is filled in just for long summaries, so callers can't count on it for
        // short ones.
        EXPECT_EQ(layout.shortText.isEmpty(), !c.isLong);
    }
}

TEST(CourseSummaryLayoutTest, TheFoldedTextKeepsWholeParagraphsWithinTwoLinesThenCutsTheNext) {
    struct Case {
        QString text;
        QString startsWith;
    };
    // Whole paragraphs are kept while they fill up to two lines, and the next one gets what is
    // left of three. In the third row the first paragraph takes two lines, so the second is cut to
    // one. The second row also shows paragraphs being trimmed. The expected starts are lower
    // bounds, since the exact cut depends on the width of the dots.
    const std::vector<Case> cases = {
        {"一\n二\n三\n四", "一\n二\n三"},
        {"  一  \n二\n" + wide(60), "一\n二\n" + wide(10)},
        {wide(30) + "\n" + wide(30), wide(30) + "\n" + wide(5)},
        {wide(100), wide(10)},
    };
    for (const auto& c : cases) {
        const QString folded = formatShortText(c.text);
        EXPECT_TRUE(folded.startsWith(c.startsWith)) << folded.toStdString();
        // The dots count too: they have to fit in the third line, not spill into a fourth.
        EXPECT_LE(calculateLineCount(folded), 3) << folded.toStdString();
        // Cut paragraphs end in "..." and keep nothing after it.
        if (c.text.contains(wide(60)) || c.text == wide(100)) {
            EXPECT_TRUE(folded.endsWith("...")) << folded.toStdString();
        }
    }
    // Exactly three paragraphs and no dots, although a fourth was dropped: dots mark a paragraph
    // cut short, not one left out.
    EXPECT_EQ(formatShortText("一\n二\n三\n四"), "一\n二\n三");
}

class CoursewareListItemTest : public testenv::CourseContentViewsTest {
protected:
    static std::shared_ptr<CourseData> summaries(const std::vector<QString>& texts) {
        auto data = courseOf(int(texts.size()));
        for (std::size_t i = 0; i < texts.size(); ++i)
            data->detail->detailList[i]->summary = texts[i].toStdString();
        return data;
    }
    // Until the picture has come or failed, retries included.
    static void settleImage(CoursePageImage* image) {
        // Loading can wait on two things: real events, and retries timed by the test clock, which
        // stands still unless moved. The inner wait ends at either, then the clock is moved to the
        // next retry, and so on until the picture has come or failed.
        while (image->status() == CoursePageImage::Status::loading) {
            testenv::detail::settleOnRealEvents(
                [&] {
                    return image->status() != CoursePageImage::Status::loading || testenv::waitingOnClock();
                },
                10000);
            // Looked at again because the wait may have ended with the picture settled, and then
            // the clock must stay put.
            if (image->status() == CoursePageImage::Status::loading) testenv::advanceToNextWait();
        }
        toolkit::drainPosted();
    }
    // Sends the enter event directly, so the pointer's real place has no say in it.
    static void hover(QWidget* widget) {
        QEnterEvent enter(QPointF(5, 5), widget->mapTo(widget->window(), QPointF(5, 5)),
                          widget->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(widget, &enter);
    }
};

TEST_F(CoursewareListItemTest, AShortSummaryShowsWholeAndALongOneFoldsToThreeLines) {
    // One summary that just fits, one too long by its paragraphs, and one too long by wrapping,
    // five lines in a single paragraph.
    open(summaries({"一\n二\n三", "一\n二\n三\n四", wide(100)}));
    auto* whole = content->item(0);
    ASSERT_NE(whole, nullptr);
    // A summary that fits gets no control at all, not a hidden one.
    EXPECT_EQ(whole->foldControl(), nullptr);
    EXPECT_EQ(whole->shownText(), "一\n二\n三");
    EXPECT_EQ(whole->summaryRect().width(), 240);
    EXPECT_EQ(content->list()->rowExtent(0), 229);  // 166 + 3 × 17.5 + 10, rounded

    for (int i : {1, 2}) {
        auto* folded = content->item(i);
        ASSERT_NE(folded, nullptr);
        ASSERT_NE(folded->foldControl(), nullptr);
        EXPECT_EQ(folded->foldControl()->text(), "展开");
        EXPECT_EQ(folded->foldControl()->size(), QSize(40, 14));
        EXPECT_EQ(folded->shownText(), folded->shortText());
        EXPECT_EQ(content->list()->rowExtent(i), 227);
        // Its place: the bottom right of the folded text.
        EXPECT_EQ(folded->foldControl()->geometry().right(), folded->summaryRect().right());
        EXPECT_LE(folded->foldControl()->geometry().bottom(), folded->summaryRect().bottom());
    }
    EXPECT_EQ(content->item(1)->shownText(), "一\n二\n三");
    testenv::screenshot(window.get(), "course_items_folded");
}

TEST_F(CoursewareListItemTest, FoldingIsReportedAndARebuiltItemOpensAsItWasLeft) {
    open(summaries({"一\n二\n三\n四\n五", "二"}));
    auto* item = content->item(0);
    ASSERT_NE(item, nullptr);
    click(item->foldControl());
    EXPECT_TRUE(item->expanded());
    EXPECT_EQ(item->foldControl()->text(), "收起");
    EXPECT_EQ(item->shownLines(), 5);
    // 166 + 87.5 + 10 + 22 = 285.5, which rounds to a row of 286.
    EXPECT_EQ(content->list()->rowExtent(0), int(std::lround(166 + 17.5 * 5 + 10 + 22)));
    // bottom() is the last row of pixels inside the text, so the extra 1 steps out of it before
    // the 10 px gap.
    EXPECT_EQ(item->foldControl()->geometry().top(), item->summaryRect().bottom() + 1 + 10);
    EXPECT_EQ(content->currentIndex(), -1) << "the fold control is no click on the page";
    EXPECT_TRUE(clicks("seek").empty());
    // The statistic names what the click did, not the state before it.
    EXPECT_EQ(clicks("text").back()["click_pos"], "unfold");
    testenv::screenshot(window.get(), "course_items_unfolded");

    // The rows are built anew, so the old item pointer must not be used past this point and is
    // fetched again below.
    content->list()->resetRows();
    toolkit::drainPosted();
    item = content->item(0);
    ASSERT_NE(item, nullptr);
    // The fold state therefore has to be kept outside the row widget.
    EXPECT_TRUE(item->expanded()) << "the page keeps its fold state";
    click(item->foldControl());
    EXPECT_FALSE(item->expanded());
    EXPECT_EQ(clicks("text").back()["click_pos"], "fold");
    EXPECT_EQ(content->list()->rowExtent(0), 227);
}

TEST_F(CoursewareListItemTest, TheStartTimeIsHeavierOnlyOnMacOS) {
    struct Case {
        toolkit::Platform platform;
        int weight;
    };
    open(courseOf(1));
    for (const auto& c : {Case{toolkit::Platform::macos, 700}, Case{toolkit::Platform::windows, 400},
                          Case{toolkit::Platform::linux, 400}}) {
        // The same item answers for all three platforms, so the weight is looked up when asked
        // for, not fixed when the row is built.
        toolkit::setPlatformForTesting(c.platform);
        EXPECT_EQ(content->item(0)->startWeight(), c.weight);
    }
    // Takes the override back for later cases. The loop uses EXPECT, which carries on after a
    // mismatch, so this line is still reached.
    toolkit::setPlatformForTesting(std::nullopt);
    EXPECT_EQ(content->item(0)->startText(), "00:00");
    EXPECT_EQ(content->item(0)->timeRect().size(), QSize(56, 18));
}

TEST_F(CoursewareListItemTest, TheImageBoxSaysWhyThereIsNoPicture) {
    struct Case {
        std::string id, fid, preview;
        std::int64_t risk;
        QString text;
    };
    usePictures();
    const std::string missing = "http://x/missing.jpg";
    // The rows fix which reason wins. Without an id the page is still being inserted, even though
    // its fid and address are empty too. A risk hides a picture that has both. A missing fid or a
    // missing address alone reads as a failed upload, and the load error is left for a page that
    // has everything.
    const std::vector<Case> cases = {
        {"", "", "", 0, "插入中..."},
        {"p", "f", "http://x/1.jpg", 3, "课件内容违规"},
        {"p", "", "http://x/1.jpg", 0, "截图上传失败"},
        {"p", "f", "", 0, "截图上传失败"},
        {"p", "f", missing, 0, "加载失败..."},
    };
    auto data = courseOf(int(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto& node = *data->detail->detailList[i];
        node.id = cases[i].id;
        node.fid = cases[i].fid;
        node.previewUrl = cases[i].preview;
        node.riskType = cases[i].risk;
    }
    open(data);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The later pages start below the window, so each is scrolled in before its item is asked
        // for.
        content->list()->jumpToIndex(int(i));
        auto* item = content->item(int(i));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->image()->boxText(), cases[i].text) << i;
        // Counted from 1, while the list's index counts from 0.
        EXPECT_EQ(item->image()->pageNumber(), QString("%1/5").arg(i + 1));
        EXPECT_EQ(item->image()->size(), QSize(240, 135));
    }
    testenv::screenshot(window.get(), "course_items_boxes");
    // While the picture is on its way.
    CoursePageImage loading(data->detail->detailList[4], 4, 5, {});
    EXPECT_EQ(loading.boxText(), "加载中...");
    toolkit::drainPosted();
    EXPECT_EQ(loading.boxText(), "加载失败...");
}

TEST_F(CoursewareListItemTest, PageImagesCarryTheUsersCookieOnlyToTheEnvironmentsHost) {
    env.cloud.shell->cookieText = "sid=abc";
    // A loopback host of this machine that is not the environment's (127.0.0.1).
    testenv::HostileServer elsewhere;
    // Pictures are cached by their address's path: paths of this run's own are fetched.
    const std::string run = QUuid::createUuid().toString(QUuid::Id128).toStdString();
    const std::string ownPath = "/ai/courseware/image/" + run + "/p2.jpg";
    // The way a page's picture comes: the image cache with the drive's headers.
    auto foreign = testenv::runOnCloud(fetchNetworkImage(elsewhere.url("/c/" + run + ".jpg")));
    auto own = testenv::runOnCloud(fetchNetworkImage(env.cloud.server.baseUrl() + ownPath));
    // An exception_ptr gives up its message only by being thrown again. The failure is noted and
    // the checks below still run.
    if (foreign->error) {
        try {
            std::rethrow_exception(foreign->error);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // A missing cookie proves nothing unless a request arrived.
    ASSERT_FALSE(elsewhere.requests().empty()) << "the picture was asked for";
    EXPECT_FALSE(elsewhere.sawHeader("cookie"));
    const auto seen = env.cloud.server.requestsTo(ownPath);
    ASSERT_FALSE(seen.empty());
    // Repeated requests, if there were some, must carry it as well.
    for (const auto& request : seen) EXPECT_EQ(request.header("cookie"), "sid=abc");
}

TEST_F(CoursewareListItemTest, TheToolsAreThoseThePageAllows) {
    struct Case {
        std::string fid, preview, download;
        std::int64_t risk;
        QStringList tools;
    };
    // Deleting is offered in all four rows. Copying goes with an uploaded preview and the full
    // view with a download address, independently: the last row has just the latter. A risk takes
    // both away, even with every address present.
    const std::vector<Case> cases = {
        {"f", "http://x/p.jpg", "http://x/d.jpg", 0, {"删除此页", "复制图片", "全屏查看"}},
        {"f", "http://x/p.jpg", "http://x/d.jpg", 3, {"删除此页"}},
        {"f", "http://x/p.jpg", "", 0, {"删除此页", "复制图片"}},
        {"", "", "http://x/d.jpg", 0, {"删除此页", "全屏查看"}},
    };
    usePictures();
    for (const auto& c : cases) {
        auto data = courseOf(1);
        auto& node = *data->detail->detailList[0];
        node.fid = c.fid;
        node.previewUrl = c.preview;
        node.downloadUrl = c.download;
        node.riskType = c.risk;
        open(data);
        auto* image = content->item(0)->image();
        EXPECT_EQ(image->toolbox(), nullptr) << "none before the pointer comes";
        hover(image);
        ASSERT_NE(image->toolbox(), nullptr);
        EXPECT_EQ(image->toolbox()->entries(), c.tools);
        // The right edge is inclusive: 240 wide less the 10 px margin puts its last pixel at 229.
        EXPECT_EQ(image->toolbox()->geometry().right(), 240 - 10 - 1);
        EXPECT_EQ(image->toolbox()->geometry().top(), 10);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(image, &leave);
        // Leaving hides the toolbox but keeps the widget, so the pointer to it stays valid here.
        EXPECT_FALSE(image->toolbox()->isVisible());
        // Lets the picture finish before its widget is deleted and the next row opens a new
        // content.
        settleImage(image);
        delete content;
    }
}

TEST(CourseFullViewTest, TheViewShowsViewablePagesNamedByTheirPlaceInTheWholeList) {
    std::vector<std::shared_ptr<CourseNode>> pages;
    for (int i = 1; i <= 6; ++i) {
        auto node = std::make_shared<CourseNode>();
        node->id = "p" + std::to_string(i);
        node->downloadUrl = "http://x/d" + std::to_string(i) + ".jpg";
        node->previewUrl = "http://x/p" + std::to_string(i) + ".jpg";
        pages.push_back(node);
    }
    pages[2]->riskType = 3;
    pages[5]->downloadUrl.clear();
    const auto view = CourseFullView::of(pages, "讲座", pages[4]);
    // Page 3 drops out for its risk and page 6 for having no download address, leaving pages 1, 2,
    // 4 and 5. Page 5 is thus at index 3.
    ASSERT_EQ(view.items.size(), 4u);
    EXPECT_EQ(view.index, 3) << "page 5 first, after the risky page 3 left the pictures";
    // Numbered by its place among the six pages, 5, not by its place in the view, which would give
    // 4.
    EXPECT_EQ(view.items[3].name, "讲座_课件_5");
    EXPECT_EQ(view.items[3].url, "http://x/d5.jpg");
    EXPECT_EQ(view.items[3].thumbnailUrl, "http://x/p5.jpg");
    EXPECT_EQ(view.items[2].name, "讲座_课件_4");
}

TEST_F(CoursewareListItemTest, TheFullViewOpensOnThePageAndReportsItsCopyAndDownload) {
    usePictures();
    // The save dialog picks a file in the case's folder and remembers the name it offered.
    std::vector<QString> offered;
    const QString target = cache.filePath("saved");
    // The list of names is held by reference and must outlive the dialog. The fixture puts the
    // former facilities back when it is destroyed.
    ImageUtil::facilities().saveFileDialog =
        [&offered, target](QString, QString name) -> toolkit::Task<std::optional<QString>> {
        offered.push_back(name);
        co_return target;
    };
    // The offered name below is built from this one without its extension.
    store().dispatch(UpdateFileInfoAction{.fid = "v1", .fileName = "讲座.mp4"});
    auto data = courseOf(6);
    for (auto& node : data->detail->detailList) {
        node->fid = "f";
        node->downloadUrl = "http://x/" + node->id + ".jpg";
    }
    data->detail->detailList[2]->riskType = 3;
    open(data);
    // Set before the full view is opened: the viewer is then looked up among this window's
    // children.
    ImagePreviewHelper::setContext(window.get());
    content->list()->jumpToIndex(4);
    auto* image = content->item(4)->image();
    hover(image);
    click(image->toolbox()->entry("全屏查看"));
    EXPECT_EQ(clicks("fullscreen").size(), 1u);
    auto* viewer = window->findChild<ImagePreviewViewer*>();
    ASSERT_NE(viewer, nullptr);
    // With page 3 left out the view holds pages 1, 2, 4, 5 and 6, so page 5 is again at index 3.
    EXPECT_EQ(viewer->index(), 3);
    // Its buttons come with the picture.
    testenv::detail::settleOnRealEvents([&] { return viewer->functionBar() != nullptr; }, 10000);
    ASSERT_NE(viewer->functionBar(), nullptr);
    EXPECT_TRUE(clicks("seek").empty()) << "the tool is no click on the page";
    auto* copy = viewer->functionBar()->button("copy");
    ASSERT_NE(copy, nullptr);
    click(copy);
    // The copy is reported after asynchronous work, so the count is read once the report is in.
    testenv::detail::settleOnRealEvents([&] { return !clicks("fullscreen_copy").empty(); }, 5000);
    EXPECT_EQ(clicks("fullscreen_copy").size(), 1u);
    auto* download = viewer->functionBar()->button("download");
    ASSERT_NE(download, nullptr);
    click(download);
    // Waits for the report and the file together, as neither is assumed to come first. The
    // dialog's answer has no extension; the saved file has ".png" added.
    testenv::detail::settleOnRealEvents(
        [&] { return !clicks("fullscreen_download").empty() && QFile::exists(target + ".png"); }, 5000);
    const auto downloads = clicks("fullscreen_download");
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0]["c"], "ai_ppt");
    EXPECT_EQ(downloads[0]["d"], "fullscreen_download");
    EXPECT_EQ(clicks("fullscreen_copy").size(), 1u) << "a download is no copy";
    // The picture shown, page 5, saved under its own name.
    EXPECT_EQ(offered, std::vector<QString>{QStringLiteral("讲座_课件_5")});
    EXPECT_TRUE(QFile::exists(target + ".png"));
    // A click in the corner closes the viewer. The case waits until it is really gone, before the
    // window it hangs on is destroyed.
    click(viewer, {5, 5});
    testenv::detail::settleOnRealEvents([&] { return !ImagePreviewHelper::isImagePreviewHelperShowing(); },
                                        5000);
    testenv::clock().advance(1000);
}

}  // namespace courseware_list_item_test
}  // namespace pelk
