/*
 * Checks the Windows note view on two simulated engines, the in-house one and WebView2, through
 * start, fallback, load errors, retry, disposal and its link to the web bridge. The engine starts
 * asynchronously, so a test sees one state right after building the view and another after
 * settling. Engine events are addressed by the texture number in the last loadUrl call, so they
 * can be sent only once a page has been loaded.
 */
#include "pelk_video_paly/biz/note/widgets/note_webview_windows.h"

#include <gtest/gtest.h>

#include <memory>

#include "pelk_video_paly/biz/note/web_bridge_windows.h"
#include "pelk_video_paly/biz/note/widgets/note_status_views.h"
#include "pelk_video_paly/config/config.h"
#include "tests/pelk_video_paly/biz/note/note_views_env.h"

namespace pelk {
namespace note_webview_windows_test {

using toolkit::Json;

// The note page of the environment, so that the bridge hears it.
std::string page() {
    return Config::noteWebUrl() + "?note_id=n1";
}

class NoteWebviewWindowsTest : public testenv::NoteViewsEnv {
protected:
    // Returns without settling, so that a test can inspect or destroy the view before the engine
    // has answered its start. The pointer is borrowed from `view`.
    NoteWebviewWindows* make() {
        NoteWebviewInputs inputs;
        inputs.url = QUrl(QString::fromStdString(page()));
        inputs.onWebStatistic = [this](const std::string& name, const std::string&) {
            statistics.push_back(name);
        };
        inputs.onPageError = [this](bool network) { pageErrors.push_back(network); };
        inputs.onPageFinished = [this] { ++pagesFinished; };
        view = std::make_unique<NoteWebviewWindows>(std::move(inputs), &window);
        view->setGeometry(window.rect());
        view->show();
        return view.get();
    }
    void send(const char* type, Json value = nullptr) {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(inHouse->sendEvent(textureOf(*inHouse), type, std::move(value)));
        settle();
    }
    std::vector<std::string> viewMethods(const webview_sim::WindowsEngineSim& sim) const {
        return sim.viewMethods(textureOf(sim));
    }

    // The view goes before the base class winds up, and what its destruction posted runs while the
    // engines are still registered.
    void TearDown() override {
        view.reset();
        settle();
        NoteViewsEnv::TearDown();
    }

    std::vector<std::string> statistics;
    std::vector<bool> pageErrors;
    int pagesFinished = 0;
    // Declared after the fields its callbacks write to, so it would also be destroyed before them.
    std::unique_ptr<NoteWebviewWindows> view;
};

TEST_F(NoteWebviewWindowsTest, TheLoadingViewStandsInUntilTheEngineStartedThenThePageLoads) {
    make();
    // Nothing has settled yet, so the engine's start is still unanswered here.
    EXPECT_FALSE(view->textureView()) << "no texture view before an engine started";
    ASSERT_TRUE(view->loadingView());
    settle();
    ASSERT_TRUE(view->textureView());
    EXPECT_TRUE(view->loadingView()) << "still loading";
    EXPECT_EQ(statistics, std::vector<std::string>{"webviewTrovWinCreate"});
    ASSERT_EQ(inHouse->callsOf("loadUrl").size(), 1u);
    EXPECT_EQ(inHouse->callsOf("loadUrl")[0].arguments, page());

    // The value 2 removes the loading view and reports the page as finished.
    send("loadingStateChanged", 2);
    EXPECT_FALSE(view->loadingView());
    EXPECT_EQ(pagesFinished, 1);
}

TEST_F(NoteWebviewWindowsTest, AnInHouseStartErrorFallsBackToWebView2) {
    // The failure is armed before make(), because building the view is what starts the engine.
    inHouse->failNextInitialize("create_failed", "no engine");
    make();
    settle();
    EXPECT_EQ(statistics, std::vector<std::string>{"webviewTrovWinFallback"});
    EXPECT_TRUE(view->controller()->usesWebView2());
    ASSERT_EQ(webView2->callsOf("loadUrl").size(), 1u);
    EXPECT_EQ(webView2->callsOf("loadUrl")[0].arguments, page());
    EXPECT_TRUE(inHouse->callsOf("loadUrl").empty());
    // WebView2's own settings: transparent, no pop-ups, no zoom.
    const auto methods = viewMethods(*webView2);
    // Only the presence of each call is checked, not their order.
    for (const char* m : {"setBackgroundColor", "setPopupWindowPolicy", "setIsZoomControlEnabled"})
        EXPECT_NE(std::find(methods.begin(), methods.end(), m), methods.end()) << m;
}

TEST_F(NoteWebviewWindowsTest, AMissingInHousePlugInLeavesTheLoadingViewWithoutAStatistic) {
    // With the plug-in unregistered the start ends in an uncaught error, not in an error answered
    // by the engine as in the test above, and that does not lead to WebView2.
    inHouse.reset();
    make();
    settle();
    const auto errors = testenv::takeUncaughtErrors();
    ASSERT_EQ(errors.size(), 1u) << "the missing plug-in reaches the guarded handler";
    EXPECT_TRUE(statistics.empty());
    EXPECT_TRUE(view->loadingView());
    EXPECT_FALSE(view->textureView());
    EXPECT_TRUE(webView2->callsOf("initialize").empty()) << "no fallback";
}

TEST_F(NoteWebviewWindowsTest, ALoadErrorShowsItsRetryViewAndReportsOnce) {
    struct Case {
        const char* name;
        int status;
        bool network;
        QString text;
        QString image;
    };
    // Of these three only 11 counts as a network failure, with its own text and image. The
    // time-out, 7, is treated like the unknown status 0.
    const Case cases[] = {
        {"disconnected", 11, true, "网络异常，请稍后重试", NoteRetryView::kNetworkImage},
        {"timed out", 7, false, "加载出错，请重试", NoteRetryView::kExceptionImage},
        {"unknown", 0, false, "加载出错，请重试", NoteRetryView::kExceptionImage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pageErrors.clear();
        // The statistics pile up over the cases, so each case compares its count with the one
        // taken before it.
        const auto exposuresBefore = stats("fact.exposure", "note_error").size();
        make();
        settle();
        send("onLoadError", c.status);
        // Above the loading view, which is still there underneath.
        ASSERT_TRUE(view->errorView());
        EXPECT_TRUE(view->loadingView());
        // The window is 354 × 700, so the point is (176, 499). childAt() gives the topmost widget
        // there, which shows that the error view lies over the loading view.
        EXPECT_EQ(view->childAt(view->rect().center() + QPoint(0, 150)), view->errorView());
        EXPECT_EQ(view->errorView()->text(), c.text);
        EXPECT_EQ(view->errorView()->image(), c.image);
        EXPECT_EQ(pageErrors, std::vector<bool>{c.network});
        // Later changes and repaints report nothing more.
        send("loadingStateChanged", 1);
        view->resize(354, 650);
        view->repaint();
        const auto exposures = stats("fact.exposure", "note_error");
        ASSERT_EQ(exposures.size() - exposuresBefore, 1u);
        // The exposure carries the type as text, "0" or "1"; the click further down carries it as
        // a number.
        EXPECT_EQ(exposures.back()["error_type"], c.network ? "0" : "1");

        // The number is kept before the calls are cleared, since textureOf() reads it from the
        // recorded loadUrl and would give -1 afterwards.
        const auto texture = textureOf(*inHouse);
        inHouse->clearCalls();
        const auto clicksBefore = stats("fact.click", "note_error").size();
        click(view->errorView()->button());
        settle();
        const auto clicks = stats("fact.click", "note_error");
        ASSERT_EQ(clicks.size() - clicksBefore, 1u);
        EXPECT_EQ(clicks.back()["error_type"], c.network ? 0 : 1);
        // The retry reloads the page already in the engine's view; it makes no other call on that
        // view.
        EXPECT_EQ(inHouse->viewMethods(texture), std::vector<std::string>{"reload"});
        EXPECT_FALSE(view->errorView());
        EXPECT_TRUE(view->loadingView());
        // The view goes before the next case builds its own, so two never share the window.
        view.reset();
        settle();
    }
}

TEST_F(NoteWebviewWindowsTest, TheRenderStartReportRemovesTheErrorViewWithoutAReload) {
    make();
    settle();
    send("onLoadError", 11);
    ASSERT_TRUE(view->errorView());
    const auto texture = textureOf(*inHouse);
    inHouse->clearCalls();
    // The report is made on the bridge itself, without a page message. Unlike the retry button, it
    // takes the loading view away as well.
    webBridgeWin().renderStarted();
    settle();
    EXPECT_FALSE(view->errorView());
    EXPECT_FALSE(view->loadingView());
    EXPECT_TRUE(inHouse->viewMethods(texture).empty()) << "no reload";
}

TEST_F(NoteWebviewWindowsTest, DisposalStopsAndReleasesOnlyAStartedEngine) {
    make();
    // The start is still pending, so no engine view exists to stop or release, and the late answer
    // must not bring one about.
    view.reset();  // before the engine answered its start
    settle();
    EXPECT_TRUE(inHouse->callsOf("stop").empty());
    EXPECT_TRUE(inHouse->callsOf("dispose").empty());

    make();
    settle();
    const auto texture = textureOf(*inHouse);
    view.reset();
    settle();
    // "stop" must be the last call made on the view; the engine's dispose then names that view by
    // its texture number.
    EXPECT_EQ(inHouse->viewMethods(texture).back(), "stop");
    ASSERT_EQ(inHouse->callsOf("dispose").size(), 1u);
    EXPECT_EQ(inHouse->callsOf("dispose")[0].arguments, texture);
}

TEST_F(NoteWebviewWindowsTest, TheBridgeTalksToThePageThroughTheFacade) {
    make();
    settle();
    // The engine reports the page it shows: the bridge's sender check follows it.
    send("urlChanged", page());
    // The engine hands over the page's text as a JSON string.
    send("webMessageReceived", Json(R"({"type":"REQUEST","id":"r1","method":"nope","data":{}})").dump());
    const auto posted = inHouse->callsOf("postWebMessage");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].arguments,
              R"({"id":"r1","method":"nope","error":"invalid_method","type":"RESPONSE"})");
}

}  // namespace note_webview_windows_test
}  // namespace pelk
