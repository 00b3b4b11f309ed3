/*
 * Exercises the mind-map card inside an opened page, with its picture fetched over HTTP from the
 * scripted local server. The cases look at the loading, loaded and failed states, at which request
 * carries the login cookie, and at the statistics sent by the card's tools and by the preview.
 * Each case calls showMindMap, which puts a finished task into the store and selects the tab, and
 * then waitLoaded, since the picture arrives later. The image facilities are shared beyond the
 * fixture, so its destructor puts them back.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_mind_map_card.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "pelk_video_paly/biz/ai/widgets/ai_section_rows.h"
#include "pelk_video_paly/biz/ai/widgets/ai_section_summary_tab.h"
#include "pelk_video_paly/biz/ai/widgets/ai_summary_result_list.h"
#include "pelk_video_paly/biz/ai/widgets/ui_video_ai_section_summary.h"
#include "pelk_video_paly/component/feedback/image_edit_tool_item.h"
#include "pelk_video_paly/component/image_preview/image_preview_function_bar.h"
#include "pelk_video_paly/component/image_preview/image_preview_helper.h"
#include "pelk_video_paly/component/image_preview/image_preview_viewer.h"
#include "pelk_video_paly/component/network_image.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/utils/image_util.h"
#include "tests/pelk_video_paly/biz/ai/ai_page_env.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/support/app_font.h"
#include "toolkit/ui/tooltip.h"

// The mind-map card on the chapters section's second tab: the picture from the AI
// service, its tools, the preview and the name a saved copy gets.
namespace pelk {
namespace ai_mind_map_card_test {

using testenv::aiTaskOf;
using testenv::putInStore;

class MindMapCardTest : public testenv::AiPageTest {
protected:
    QFont font = testenv::pinAppFont();
    // Member initialisers run before the constructor's body, so this keeps the facilities as they
    // were before the dialog is replaced.
    ImageUtil::Facilities saved = ImageUtil::facilities();
    std::vector<QString> suggestedNames;

    MindMapCardTest() {
        env.cloud.shell->cookieText = "BDUSS=secret";
        // The save dialog answers "cancelled" and remembers the name it offered.
        ImageUtil::facilities().saveFileDialog =
            [this](QString, QString name) -> toolkit::Task<std::optional<QString>> {
            // A coroutine lambda reads its captures from the lambda object, not from the
            // coroutine's frame, so that object has to live until the body has run. It stays in
            // facilities() until the destructor.
            suggestedNames.push_back(name);
            co_return std::nullopt;
        };
    }
    ~MindMapCardTest() override {
        // The page goes first, while the replaced dialog and the members it writes to still exist.
        // Restoring the facilities then drops the lambda that holds this fixture.
        window.reset();
        ImageUtil::facilities() = saved;
        cancelAIDocPolling();
    }

    // Pictures are cached by their path: each case asks for one of its own.
    std::string picturePath() const {
        // The case's name keeps the cases apart and the port keeps the servers apart, so a picture
        // cached by one case does not answer another.
        return "/ai/mindmap/" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(env.cloud.server.port()) + ".svg";
    }
    // Another host name still leads to the same server and path, which lets a case change nothing
    // but the name.
    std::string pictureUrl(const std::string& host = "127.0.0.1") const {
        return "http://" + host + ":" + std::to_string(env.cloud.server.port()) + picturePath();
    }
    // The results with the mind-map tab chosen.
    AiMindMapCard* showMindMap(const std::string& url) {
        // Both tasks have status 2, finished. The mind-map task takes two addresses and gets the
        // same one twice, so the cases do not depend on which of them is used.
        putInStore({.pageStatus = AISummaryPageStatus::success,
                    .vmSectionSummary = VMSectionSummary{aiTaskOf<AISectionSummaryTask>(104, 2),
                                                         aiTaskOf<AIMindTask>(103, 2, {url, url})}});
        openPage();
        // Keeps a poll from adding its own timer or request while the case waits for the picture.
        cancelAIDocPolling();
        auto* section = page->results()->sectionSummary();
        section->selectTab(UIVideoAISectionSummary::Tab::mindMap);
        // The card is fetched only after the tab change and the work it posted have run.
        toolkit::drainPosted();
        return section->mindMapCard();
    }
    static void waitLoaded(AiMindMapCard* card) {
        // A failed load ends the wait as well, so the cases check for loaded or failed themselves.
        settle([card] { return card->image()->status() != NetworkImage::Status::loading; });
        toolkit::drainPosted();
    }
    std::vector<toolkit::Json> stats(const char* arg1) { return env.stats("fact.click", arg1); }
};

TEST_F(MindMapCardTest, TheCardShowsTheServicesPictureAfterItsLoadingRow) {
    auto* card = showMindMap(pictureUrl());
    EXPECT_EQ(card->size(), QSize(322, 197));
    // Read before waitLoaded, while the picture is still on its way. The loading row has the
    // card's full height of 197.
    auto* loading = qobject_cast<AiSectionLoading*>(card->stateRow());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->text(), QStringLiteral("思维导图加载中"));
    EXPECT_EQ(loading->height(), 197);
    waitLoaded(card);
    EXPECT_EQ(card->image()->status(), NetworkImage::Status::loaded);
    // The state row exists while loading or after a failure and is gone once the picture shows.
    EXPECT_EQ(card->stateRow(), nullptr);
    const QImage shot = testenv::screenshot(window.get(), "ai_page_mind_map");
    // The picture's white background covers the card.
    const QPoint middle = card->mapTo(window.get(), QPoint(40, 150));
    EXPECT_EQ(shot.pixelColor(middle), QColor(Qt::white));
    const auto requests = env.aiRequests(picturePath());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].header("cookie").find("BDUSS=secret"), std::string::npos)
        << "the environment's own host gets the login";
}

TEST_F(MindMapCardTest, ALoopbackHostThatIsNotTheEnvironmentsGetsNoCookie) {
    auto* card = showMindMap(pictureUrl("localhost"));
    waitLoaded(card);
    const auto requests = env.aiRequests(picturePath());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].header("cookie").empty());
}

TEST_F(MindMapCardTest, AMissingPictureSaysSoAndTheToolsStillWork) {
    // Has to come before showMindMap, which already starts the request for the picture.
    env.cloud.server.script("GET", picturePath(), fake_cloud::HttpAnswer{.status = 404, .body = "no"});
    auto* card = showMindMap(pictureUrl());
    waitLoaded(card);
    ASSERT_EQ(card->image()->status(), NetworkImage::Status::failed);
    ASSERT_NE(card->stateRow(), nullptr);
    const auto labels = card->stateRow()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("加载失败..."));
    testenv::screenshot(window.get(), "ai_page_mind_map_failed");
    // The click is reported although no picture is there. "routine" marks use from the card, in
    // contrast to "large" from the preview.
    click(card->copyTool());
    ASSERT_EQ(stats("ai_summary_mindmap_copy").size(), 1u);
    EXPECT_EQ(stats("ai_summary_mindmap_copy")[0]["state"], "routine");
    // The copy asks for the picture once more: its answer ends the case.
    settle([] {
        // A pending timer of the HTTP transport is taken as the sign that a request is still out.
        // Without this wait the answer could come in while the fixture is being torn down.
        for (const auto& origin : testenv::clock().pendingTimerOrigins())
            if (origin.find("http_transport") != std::string::npos) return false;
        return true;
    });
    toolkit::drainPosted();
}

TEST_F(MindMapCardTest, TheToolsReadTheirNamesAndReportRoutineUse) {
    auto* card = showMindMap(pictureUrl());
    waitLoaded(card);
    EXPECT_EQ(card->copyTool()->tooltip()->text(), QStringLiteral("复制图片"));
    EXPECT_EQ(card->fullScreenTool()->tooltip()->text(), QStringLiteral("全屏查看"));
    ASSERT_NE(card->downloadButton(), nullptr);
    // Left to right in the top right corner.
    EXPECT_LT(card->copyTool()->mapTo(card, QPoint()).x(), card->fullScreenTool()->mapTo(card, QPoint()).x());
    // Positions are mapped to the card before comparing, since a widget's own x is relative to its
    // parent.
    EXPECT_LT(card->fullScreenTool()->mapTo(card, QPoint()).x(),
              card->downloadButton()->mapTo(card, QPoint()).x());

    click(card->downloadButton());
    // The name is offered only after the click has returned, so the case waits for it.
    settle([&] { return !suggestedNames.empty(); });
    ASSERT_EQ(stats("ai_summary_mindmap_download").size(), 1u);
    EXPECT_EQ(stats("ai_summary_mindmap_download")[0]["state"], "routine");
    ASSERT_EQ(suggestedNames.size(), 1u);
    // With no file name in the store the name starts with 未知文件. Only the start is compared, which
    // leaves the ending open.
    EXPECT_TRUE(suggestedNames[0].startsWith(QStringLiteral("未知文件_思维导图")))
        << suggestedNames[0].toStdString();

    store().dispatch(UpdateFileInfoAction{.fileName = "第3课.mp4"});
    // The name is built from the store at the time of the call, so the open card needs no refresh.
    // The extension goes before the suffix is added: "第3课.mp4" gives "第3课_思维导图".
    EXPECT_EQ(AiMindMapCard::pictureName(), "第3课_思维导图");
}

TEST_F(MindMapCardTest, FullScreenReportsItselfAndThePreviewsOwnCopyAndDownloadAreLarge) {
    auto* card = showMindMap(pictureUrl());
    waitLoaded(card);
    // Set before the click so that the preview opens in this window, where the case then looks for
    // its viewer.
    ImagePreviewHelper::setContext(window.get());
    click(card->fullScreenTool());
    EXPECT_EQ(stats("ai_summary_mindmap_fullscreen").size(), 1u);
    ASSERT_TRUE(ImagePreviewHelper::isImagePreviewHelperShowing());
    auto* viewer = window->findChildren<ImagePreviewViewer*>().last();
    settle([viewer] { return viewer->status() != ImagePreviewViewer::Status::loading; });
    click(viewer->functionBar()->button("copy"));
    click(viewer->functionBar()->button("download"));
    settle([&] { return !suggestedNames.empty(); });
    // back() is the latest report, the one from the preview's button.
    EXPECT_EQ(stats("ai_summary_mindmap_copy").back()["state"], "large");
    EXPECT_EQ(stats("ai_summary_mindmap_download").back()["state"], "large");
    // A click near the corner, away from the picture, closes the preview.
    click(viewer, {5, 5});
    EXPECT_FALSE(ImagePreviewHelper::isImagePreviewHelperShowing());

    // A double click on the picture opens the same preview with no statistic of its own.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, 150));
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, 150));
    toolkit::drainPosted();
    EXPECT_TRUE(ImagePreviewHelper::isImagePreviewHelperShowing());
    // The one report is still that of the tool's click above.
    EXPECT_EQ(stats("ai_summary_mindmap_fullscreen").size(), 1u);
    // last() picks the newest viewer, as the closed one may still be among the window's children.
    auto* second = window->findChildren<ImagePreviewViewer*>().last();
    settle([second] { return second->status() != ImagePreviewViewer::Status::loading; });
    // Closes the preview again, because the helper's state is static and would otherwise still
    // show one when the case ends.
    click(second, {5, 5});
}

}  // namespace ai_mind_map_card_test
}  // namespace pelk
