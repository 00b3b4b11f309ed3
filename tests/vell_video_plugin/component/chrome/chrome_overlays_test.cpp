/*
 * These tests cover the views laid over the video: the loading spinner, the buffering percentage,
 * the error message and the mobile network notice. Each is driven from its source, which is the
 * simulated engine, the player's store or the connectivity backend, and then checked on the page.
 * Most expectations are about time, so the test clock is moved to just before and exactly onto a
 * deadline. Posted work is drained before a result that depends on it is read.
 */
#include "tests/vell_video_plugin/component/chrome/chrome_page_fixture.h"
#include "vell_video_plugin/component/overlays/vell_error_widget.h"
#include "vell_video_plugin/component/overlays/vell_loading_widgets.h"
#include "vell_video_plugin/component/overlays/zenta_net_widget.h"
#include "vell_video_plugin/store/player_actions.h"

using namespace vell;
using chrome::tapCentreOf;

namespace {

using OverlaysTest = chrome::ChromePageTest;

bool spinnerShown(VELLSpinnerView* view, QWidget* page) {
    // `isVisibleTo` also takes the parents up to `page` into account, so a spinner inside a hidden
    // view counts as not shown.
    return view->spinner()->isVisibleTo(page);
}

}  // namespace

TEST_F(OverlaysTest, TheInitSpinnerShows500MsAfterLoadingStartsAndOnlyUntilInitialised) {
    // Must come before the page opens, since opening starts the load. `openPage(false)` is needed
    // because the default waits only 100 ms and then requires the player to be initialised.
    engine.setLoadDelay(2000);
    openPage(false);
    auto* spinner = view<VELLLoadingInitWidget>("widgetLoadingInit");
    testenv::clock().advance(499);
    EXPECT_FALSE(spinnerShown(spinner, page.get()));
    testenv::clock().advance(1);
    EXPECT_TRUE(spinnerShown(spinner, page.get()));
    EXPECT_TRUE(spinner->spinner()->isTurning());
    // 499 + 1 + 1500 = 2000 ms, the moment the load completes.
    testenv::clock().advance(1500);
    toolkit::drainPosted();
    ASSERT_TRUE(player->controller()->value().initialized());
    EXPECT_FALSE(spinnerShown(spinner, page.get()));
    EXPECT_FALSE(spinner->spinner()->isTurning());
}

TEST_F(OverlaysTest, ADelayThatFiresAfterInitialisationShowsNothing) {
    openPage(false);  // initialised after 100 ms
    // Passes both the initialisation at 100 ms and the spinner's delay at 500 ms, so the delay
    // fires with nothing left to wait for.
    testenv::clock().advance(600);
    EXPECT_FALSE(spinnerShown(view<VELLLoadingInitWidget>("widgetLoadingInit"), page.get()));
}

TEST_F(OverlaysTest, ThePercentViewShowsANewPercentageAfter500MsAndIgnoresARepeat) {
    openPage();
    auto* percent = view<VELLPercentWidget>("widgetPercent");
    // Events go in at the engine, addressed by texture id, and so take the player's whole path to
    // the view.
    engine.sendEvent(texture(), {{"event", "bufferingStart"}});
    engine.sendEvent(texture(), {{"event", "bufferPercent"}, {"percent", 35}});
    toolkit::drainPosted();
    testenv::clock().advance(500);
    ASSERT_TRUE(spinnerShown(percent, page.get()));
    EXPECT_EQ(percent->spinner()->text(), "35%");
    engine.sendEvent(texture(), {{"event", "bufferingEnd"}});
    toolkit::drainPosted();
    EXPECT_FALSE(spinnerShown(percent, page.get()));

    // Buffering again at the same 35% is no change of percentage. Without a change the 500 ms
    // delay is not started, so the view stays hidden.
    engine.sendEvent(texture(), {{"event", "bufferingStart"}});
    engine.sendEvent(texture(), {{"event", "bufferPercent"}, {"percent", 35}});
    toolkit::drainPosted();
    testenv::clock().advance(500);
    EXPECT_FALSE(percent->visibleFlag()) << "the same percentage schedules nothing";
    EXPECT_FALSE(spinnerShown(percent, page.get()));
}

TEST_F(OverlaysTest, TheErrorMessageCarriesTheCodeOfAParseErrorOnly) {
    struct Case {
        ErrorInfo error;
        const char* message;
    };
    openPage();
    auto* error = view<VELLErrorWidget>("widgetError");
    EXPECT_FALSE(error->showsError());
    // With no error the view lets presses through to what lies below it.
    EXPECT_TRUE(error->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The first two cases share the code 21005 and differ only in type, which shows that the type
    // decides whether the code is printed. The third has no code. The state is already `error`
    // from the second case on, so the text has to follow the error itself.
    for (const auto& c : {Case{{ErrorType::vps, 21005}, "播放出错，刷新重试(21005)"},
                          Case{{ErrorType::player, 21005}, "播放出错，刷新重试"},
                          Case{{ErrorType::net, std::nullopt}, "播放出错，刷新重试"}}) {
        player->store().dispatch(PlayerStateAction{PlayerState::error, c.error});
        toolkit::drainPosted();
        ASSERT_TRUE(error->showsError());
        EXPECT_EQ(error->message()->text(), QString::fromUtf8(c.message));
        EXPECT_TRUE(error->message()->isVisibleTo(page.get()));
    }
}

TEST_F(OverlaysTest, TheRefreshIconRetriesOnThePluginPageAndDoesNothingInFullScreen) {
    openPage();
    enterFullScreenFromTheMiniBar();
    ASSERT_TRUE(fullScreen);
    // Both pages read the same store, so this one error appears on each of them.
    player->store().dispatch(PlayerStateAction{PlayerState::error, ErrorInfo{ErrorType::player, 1}});
    tapCentreOf(fullView<VELLErrorWidget>("widgetError")->refreshButton());
    EXPECT_EQ(player->store().state().playerState, PlayerState::error);

    tapCentreOf(view<VELLErrorWidget>("widgetError")->refreshButton());
    EXPECT_EQ(player->store().state().playerState, PlayerState::asyncPreparing);
    // Lets the load started by the retry finish before the fixture destroys the player.
    testenv::clock().advance(100);
    toolkit::drainPosted();
}

TEST_F(OverlaysTest, TheMobileNoticeShowsOncePerProcessFor2SecondsEvenWithTwoPlayers) {
    // Replaces the fixture's wifi backend before the page opens, because the notice depends on the
    // check made then.
    toolkit::connectivity().setBackend(
        std::make_shared<chrome::FixedConnectivity>(toolkit::ConnectivityResult::mobile));
    openPage();
    auto* net = view<ZentaNetWidget>("widgetNet");
    EXPECT_TRUE(net->noticeVisible());
    testenv::clock().advance(1899);  // 1999 ms since the page opened
    EXPECT_TRUE(net->noticeVisible());
    // `openPage` already used 100 ms: 100 + 1899 + 1 = 2000.
    testenv::clock().advance(1);
    EXPECT_FALSE(net->noticeVisible());

    // The shown mark is shared by all players in the process, so a second player's page gets no
    // notice. The fixture's destructor resets it for the next test.
    ZentaPlayerController second(testkit::sourceFor("https://h/b.mp4"));
    {
        PluginPage other(&second, config);
        toolkit::drainPosted();
        EXPECT_FALSE(dynamic_cast<ZentaNetWidget*>(other.view("widgetNet"))->noticeVisible());
        testenv::clock().advance(100);
    }
    // The inner scope has ended, so the page is gone before its player is destroyed.
    auto end = probe::observe(second.destroy());
    toolkit::drainPosted();
}

TEST_F(OverlaysTest, AChangeToMobileAfterWifiShowsTheNotice) {
    openPage();
    auto* net = view<ZentaNetWidget>("widgetNet");
    EXPECT_FALSE(net->noticeVisible());
    // Going from wifi to ethernet is a change too, but only one to mobile brings up the notice.
    toolkit::connectivity().pushChange(toolkit::ConnectivityResult::ethernet);
    toolkit::drainPosted();
    EXPECT_FALSE(net->noticeVisible());
    toolkit::connectivity().pushChange(toolkit::ConnectivityResult::mobile);
    toolkit::drainPosted();
    EXPECT_TRUE(net->noticeVisible());
    // Runs out the notice's 2 s before the page is torn down.
    testenv::clock().advance(2000);
}
