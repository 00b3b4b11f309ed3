/*
 * Runs the whole video window against a simulated engine, a fake cloud and a fake shell, and
 * checks what the user would see and what the shell is told. The fixture sets the launch
 * arguments, a test then opens the window, and input reaches the widgets as real Qt mouse and key
 * events. Time comes from the test clock, so timeouts are checked to the millisecond by stepping
 * just short of a limit and then over it. The store, the event bus, the toast and the playback
 * hooks are shared by the whole process, so teardown has to clear what a test leaves in them.
 * Store changes are posted, which is why a settle or a runUntil stands between a dispatch and the
 * checks on the widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QTest>
#include <memory>

#include "high_available/performance.h"
#include "high_available/stages.h"
#include "high_available/upload_data.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/common/toast_overlay.h"
#include "pelk_video_paly/biz/pic_in_pic/pip_control.h"
#include "pelk_video_paly/bridge/bridge.h"
#include "pelk_video_paly/bridge/inbound_handlers.h"
#include "pelk_video_paly/component/fixed_mouse_region.h"
#include "pelk_video_paly/component/loading.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/effects/video_manager_behaviour.h"
#include "pelk_video_paly/store/effects/video_playback_hooks.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/store/window_actions.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/window_service.h"
#include "pelk_video_paly/widgets/video_paly/dovr_toast.h"
#include "pelk_video_paly/widgets/video_paly/header/header.h"
#include "pelk_video_paly/widgets/video_paly/player_content.h"
#include "pelk_video_paly/widgets/video_paly/side_panel_container.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/toolbar.h"
#include "pelk_video_paly/widgets/video_paly/video.h"
#include "pelk_video_paly/widgets/video_paly/video_loading.h"
#include "pelk_video_paly/widgets/video_paly/video_loading_container.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"
#include "tests/pelk_video_paly/store/effects/video_manager_env.h"
#include "tests/pelk_video_paly/support/inbound_request.h"
#include "tests/support/test_env.h"
#include "vell_video_plugin/component/barrage/barrage_page.h"
#include "vell_video_plugin/component/barrage/barrage_wall.h"
#include "vell_video_plugin/component/barrage/vell_barrage_widget.h"
#include "vell_video_plugin/component/player/zenta_player.h"
#include "vell_video_plugin/core/event_data.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

using pelk::Video;
using pelk::WindowStyle;
using toolkit::Json;

namespace {

// Keeps the exception records that reach the monitor.
struct ExceptionRecords : ha::BaseUploader {
    // The base class gets the one payload type this uploader takes; the static_cast in upload
    // relies on that list holding nothing else.
    ExceptionRecords() : ha::BaseUploader({typeid(ha::ExceptionUploadData)}) {}
    void upload(const std::shared_ptr<ha::BaseUploadData>& item) override {
        // The record is copied, so it can be examined after the shared item is gone.
        records.push_back(static_cast<const ha::ExceptionUploadData&>(*item));
    }
    std::vector<ha::ExceptionUploadData> records;
};

// The video window of a cloud video on the simulated engine and the fake cloud, shown
// at the launch size.
class VideoScreen : public ::testing::Test {
protected:
    // Prepares the process but opens no window, so a test can still change fid and call SetUp
    // again before it calls open().
    void SetUp() override {
        pelk::setPlaybackHooks(std::make_shared<pelk::VideoPlaybackHooks>());
        pelk::electronChannel().initArgs({"--env=daily", "--playerId=p1", "--type=cloud", "--subType=video",
                                          "--from=list", "--fid=" + fid, "--uid=u1"});
    }
    void TearDown() override {
        // The window's own cloud requests (feature checks) end on real loopback time,
        // slower on a loaded machine than the test's steps.
        testenv::PlaybackBehaviourEnv::settleRequests();
        // The window goes while the playback hooks are still installed; they are taken away only
        // after it.
        video.reset();
        // The toast is one instance for the process, so the clock runs past its lifetime to keep a
        // message from showing up in the next test.
        testenv::clock().advance(pelk::Toast::kDefaultLifetimeMs + 3000);
        pelk::setPlaybackHooks(nullptr);
        // Only the held switch test installs reactions, but clearing them here also covers a test
        // that an ASSERT ended early.
        pelk::setVideoManagerReactions(nullptr);
    }

    // The layout checks count on this size: 1200 wide for the panel and centre sums, 678 high for
    // the side panel.
    void open() {
        video = std::make_unique<Video>();
        video->resize(1200, 678);
        video->show();
        // QApplication::focusWidget() answers for the active window, and the Space check in the
        // click test sends its key there.
        QApplication::setActiveWindow(video.get());
    }
    void openAndPlay() {
        open();
        // Both conditions are needed: the tests use the player view as well as the running
        // playback.
        env.runUntil([&] { return video->playerView() && pelk::videoManager().isPlaying(); });
        ASSERT_TRUE(pelk::videoManager().isPlaying());
    }
    // Lets posted store changes reach the views.
    static void settle() { testenv::clock().advance(0); }

    // A point on the picture 300 pixels left of the centre, (299, 338) in the 1200 by 678 window,
    // and so away from the cover and its spinner in the middle.
    QPoint onPicture() const { return video->rect().center() - QPoint(300, 0); }
    // childAt gives the deepest visible child and passes over widgets that are transparent for
    // mouse events, so the result is the widget a real click would reach, or null if there is
    // none.
    QWidget* pictureAt(QPoint at) const { return video->childAt(at); }

    // Collects, in the order they were sent, the shortcut types from those fact.event requests
    // whose arg1 is "shortcut"; comparing the whole list also proves that no other shortcut was
    // reported.
    std::vector<Json> shortcutTypes() {
        std::vector<Json> types;
        for (const auto& request : env.shell.requests("fact.event")) {
            if (request["data"].value("arg1", "") == "shortcut")
                types.push_back(request["data"]["data"]["shortcut_type"]);
        }
        return types;
    }
    // Counts over everything sent to the shell, whatever the method.
    int countOf(const std::string& arg1) {
        int n = 0;
        for (const auto& sent : env.shell.sent()) {
            // Messages differ in shape, so data must exist and be an object before arg1 is looked
            // up in it.
            if (sent.message.contains("data") && sent.message["data"].is_object() &&
                sent.message["data"].value("arg1", "") == arg1)
                ++n;
        }
        return n;
    }
    // Looks up the target anew for each click, because the layers over the picture change, and
    // turns the window point into the target's own coordinates, which QTest expects.
    void click(QPoint at) {
        QWidget* target = pictureAt(at);
        ASSERT_TRUE(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(video.get(), at));
    }

    std::string fid = "drive_v4";
    testenv::VideoManagerEnv env;
    std::unique_ptr<Video> video;
};

TEST_F(VideoScreen, PointerRestingOverAPlayingVideoHidesTheCursorAfterThreeSeconds) {
    openAndPlay();
    const QPoint at = onPicture();
    // Moving onto the picture starts the three seconds after which the pointer counts as resting.
    QTest::mouseMove(pictureAt(at), pictureAt(at)->mapFrom(video.get(), at));
    settle();
    auto* surface = video->playerContent()->surface();
    EXPECT_FALSE(pelk::store().state().video.hoverOff);
    EXPECT_EQ(surface->mouseCursor(), Qt::ArrowCursor);

    testenv::clock().advance(3000);
    settle();
    EXPECT_TRUE(pelk::store().state().video.hoverOff);
    // mouseCursor() is what the surface was told to show and cursor() is what Qt really applies to
    // the widget; both have to follow.
    EXPECT_EQ(surface->mouseCursor(), Qt::BlankCursor);
    EXPECT_EQ(surface->cursor().shape(), Qt::BlankCursor);

    testenv::clock().advance(200);
    // The pointer ends up (10, 5) away from where it rested, so this is a true change of position,
    // and it brings the arrow back.
    QTest::mouseMove(pictureAt(at), pictureAt(at)->mapFrom(video.get(), at + QPoint(10, 5)));
    settle();
    EXPECT_EQ(surface->mouseCursor(), Qt::ArrowCursor);
    EXPECT_EQ(surface->cursor().shape(), Qt::ArrowCursor);
}

// A single click is held back until no second one can follow. With an interval of 400 ms the video
// still plays at 399 ms and is paused at 400 ms.
TEST_F(VideoScreen, AClickTogglesPlayOnlyOnceTheDoubleClickTimeHasPassed) {
    openAndPlay();
    const int interval = QApplication::doubleClickInterval();
    click(onPicture());
    testenv::clock().advance(interval - 1);
    EXPECT_TRUE(pelk::videoManager().isPlaying()) << "not before the double-click interval";
    testenv::clock().advance(1);
    env.settleEngine();
    EXPECT_FALSE(pelk::videoManager().isPlaying());
    ASSERT_EQ(shortcutTypes(), std::vector<Json>{"pause"});
    // The last report is compared as a whole, so an extra or missing field fails here, not just a
    // wrong shortcut type.
    const auto event = env.shell.requests("fact.event").back()["data"]["data"];
    EXPECT_EQ(event, (Json{{"c", "function"}, {"d", "shortcut"}, {"shortcut_type", "pause"}}));

    // The window keeps the keys: Space toggles play after the click.
    EXPECT_EQ(QApplication::focusWidget(), video.get());
    int spaces = 0;
    // The bus event is named after the key code in decimal: Qt::Key_Space is 0x20, which is 32.
    pelk::eventBus().on("32", [&spaces](const std::any&) { ++spaces; });
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(spaces, 1) << "Space reaches the shortcuts";
    // The listener holds a reference to the local counter, so it must be gone before the test
    // returns.
    pelk::eventBus().off("32");
    // The pause's progress report is still on its way to the cloud.
    testenv::expectPendingAtEnd();
}

// The second click comes 100 ms after the first, within the double-click interval, so it must
// cancel the play toggle that the first one left waiting.
TEST_F(VideoScreen, ADoubleClickTogglesFullScreenOnceAndKeepsThePlayState) {
    openAndPlay();
    const QPoint at = onPicture();
    QWidget* target = pictureAt(at);
    const QPoint local = target->mapFrom(video.get(), at);
    QTest::mouseClick(target, Qt::LeftButton, {}, local);
    testenv::clock().advance(100);
    QTest::mouseClick(target, Qt::LeftButton, {}, local);
    // Passes the interval counted from the second click, so that a toggle still waiting would fire
    // now and show up as a pause in the checks below.
    testenv::clock().advance(QApplication::doubleClickInterval() + 10);
    env.runUntil([&] { return countOf("use_fullscreen") > 0; });
    EXPECT_EQ(countOf("use_fullscreen"), 1);
    // The list holds the full screen shortcut alone, so neither click was also reported as a pause
    // or a play.
    EXPECT_EQ(shortcutTypes(), std::vector<Json>{"fullscreen"});
    EXPECT_TRUE(pelk::videoManager().isPlaying());
}

// A click that comes right as the window gains focus is not a plain toggle: it may start playback
// but never stops it. Both starting states therefore end in playing.
TEST_F(VideoScreen, AClickThatFocusedTheWindowLeavesAPlayingVideoPlayingAndStartsAPausedOne) {
    openAndPlay();
    for (const bool playing : {true, false}) {
        SCOPED_TRACE(playing ? "playing" : "paused");
        if (!playing) {
            pelk::videoManager().pause();
            env.settleEngine();
        }
        // Setting the focus time to now makes the next click look like the one that brought the
        // window to the front.
        pelk::windowService().lastFocusTime = testenv::clock().nowMs();
        click(onPicture());
        // Waits out the double-click interval, since a toggle would take effect only then and an
        // earlier check would prove nothing.
        testenv::clock().advance(QApplication::doubleClickInterval());
        env.settleEngine();
        EXPECT_TRUE(pelk::videoManager().isPlaying());
    }
    // The progress reports of the pause and the play are still on their way.
    testenv::expectPendingAtEnd();
}

TEST_F(VideoScreen, ADragMovesTheWindowOnceAPressNever) {
    openAndPlay();
    // Empties the list of window calls, so that calls made while opening are not counted below.
    env.window->takeCalls();
    const QPoint at = onPicture();
    QWidget* target = pictureAt(at);
    const QPoint local = target->mapFrom(video.get(), at);
    QTest::mousePress(target, Qt::LeftButton, {}, local);
    QTest::mouseRelease(target, Qt::LeftButton, {}, local);
    // Lets the press and release finish as a tap. It pauses the video, which is the single "pause"
    // expected at the end.
    testenv::clock().advance(QApplication::doubleClickInterval());
    env.settleEngine();
    const auto dragsIn = [](const std::vector<std::string>& calls) {
        return std::count(calls.begin(), calls.end(), "startDragging");
    };
    EXPECT_EQ(dragsIn(env.window->takeCalls()), 0);

    QTest::mousePress(target, Qt::LeftButton, {}, local);
    // Four moves of 10 pixels each, 40 in all, so the check for one startDragging also shows that
    // later moves of the same drag do not ask again.
    for (int step = 1; step <= 4; ++step) {
        // The event is built by hand so that it carries the held left button in its buttons, which
        // is what tells a drag from a hover.
        QMouseEvent move(QEvent::MouseMove, QPointF(local + QPoint(step * 10, 0)),
                         QPointF(target->mapToGlobal(local + QPoint(step * 10, 0))), Qt::LeftButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
    }
    // The release is at the point of the last move, so it adds no movement of its own.
    QTest::mouseRelease(target, Qt::LeftButton, {}, local + QPoint(40, 0));
    testenv::clock().advance(QApplication::doubleClickInterval());
    env.settleEngine();
    EXPECT_EQ(dragsIn(env.window->takeCalls()), 1);
    EXPECT_EQ(shortcutTypes(), std::vector<Json>{"pause"}) << "the press alone was a tap; the drag is none";
}

// The cover follows the load: a held play request, a transcoding file, a refusal with
// its code, an unknown code.
TEST_F(VideoScreen, TheCoverShowsTheLoadTheTranscodingAndTheErrors) {
    openAndPlay();
    // What a switch stores while its play request is out.
    pelk::store().dispatch(pelk::UpdateVideoLoadingStatusAction{.isTranscoding = false, .isLoading = true});
    env.runUntil([&] { return video->cover()->status() == pelk::VideoLoadingStatus::loading; });
    auto* cover = video->cover();
    ASSERT_TRUE(cover->spinner());
    EXPECT_EQ(cover->spinner()->ring()->text(), "视频加载中");
    EXPECT_TRUE(cover->spinner()->isLoading());
    // While it loads, the cover lets the mouse through to the picture; with an error, further
    // down, it takes the mouse itself.
    EXPECT_TRUE(cover->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The pointer is kept to show that going from loading to transcoding changes the text on the
    // existing spinner and builds no new one.
    auto* spinner = cover->spinner();
    pelk::store().dispatch(pelk::UpdateVideoLoadingStatusAction{.isTranscoding = true, .isLoading = false});
    settle();
    EXPECT_EQ(cover->spinner(), spinner) << "the same spinner";
    EXPECT_EQ(spinner->ring()->text(), "视频转码中，即将开始播放…");

    // The first code has a message of its own; the second stands for codes without one, which fall
    // back to the general failure text.
    for (const auto& [code, message] :
         std::vector<std::pair<int, QString>>{{21005, "非视频文件，无法播放"}, {987654, "播放失败"}}) {
        SCOPED_TRACE(code);
        pelk::store().dispatch(
            pelk::UpdateVideoLoadingStatusAction{.code = code, .isTranscoding = false, .isLoading = false});
        settle();
        EXPECT_EQ(cover->spinner(), nullptr);
        EXPECT_EQ(cover->errorText(), message);
        EXPECT_EQ(cover->errorImageRect().size(), QSize(120, 120));
        EXPECT_EQ(cover->errorFont().pointSizeF(), 20.0);
        EXPECT_FALSE(cover->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_LE(cover->width(), 1200 / 2) << "sized to its content";
        // One pixel of tolerance, because the centre of an even or odd width is rounded to a whole
        // pixel.
        EXPECT_NEAR(cover->geometry().center().x(), video->playerContent()->geometry().center().x(), 1);
        // Goes back to loading with the code cleared, so that the second case also has to replace
        // a spinner and does not start from the first case's error.
        pelk::store().dispatch(pelk::UpdateVideoLoadingStatusAction{.code = std::nullopt, .isLoading = true});
        settle();
    }
}

// The shell switches the playing window to another file whose play request the cloud
// holds: the cover turns the spinner with "视频加载中" until the answer comes.
TEST_F(VideoScreen, AHeldSwitchShowsTheLoadingCoverWithItsSpinner) {
    // The manager's own reactions to the bus, the change request among them.
    pelk::setVideoManagerReactions(std::make_shared<pelk::VideoManagerBehaviour>());
    // The change request below comes in through the bridge, which needs its handlers before the
    // shell can ask anything.
    pelk::bridge().setInboundHandlers(pelk::inboundHandlers());
    openAndPlay();
    // The hold is set only once the first video plays, so its own play request has gone through
    // and just the switch gets stuck.
    env.cloud.server.hold("POST", "/1/clouddrive/file/v2/play");
    Json change = testenv::VideoManagerEnv::cloudArgs("drive_v1");
    change["t0"] = "1700000000000";
    testenv::expectAnswered(testenv::inboundRequest(env.shell, "window.videoChanged", change), false);
    env.runUntil([&] { return video->cover()->status() == pelk::VideoLoadingStatus::loading; });
    ASSERT_EQ(video->cover()->status(), pelk::VideoLoadingStatus::loading);
    // What the old player still says while it goes leaves the cover as it is.
    testenv::PlaybackBehaviourEnv::settleRequests();
    env.settleEngine();
    // Two more seconds pass with the answer still held, so the checks see a lasting state and not
    // the first moment of the switch.
    testenv::clock().advance(2000);
    auto* cover = video->cover();
    ASSERT_TRUE(cover->spinner());
    EXPECT_TRUE(cover->isVisible());
    EXPECT_TRUE(cover->spinner()->isVisible());
    EXPECT_EQ(cover->spinner()->ring()->text(), "视频加载中");
    EXPECT_TRUE(cover->spinner()->isLoading()) << "the ring shows";
    EXPECT_TRUE(cover->spinner()->ring()->isTurning());
    // The ring in the middle of the picture.
    const auto* ring = cover->spinner()->ring();
    // The ring's centre is carried from the ring's own coordinates into those of the window before
    // the two centres are compared.
    const QPoint ringCentre = ring->mapTo(video.get(), ring->ringRect().center());
    // A Manhattan length of 2 allows one pixel of rounding in x and one in y.
    EXPECT_LE((ringCentre - video->playerContent()->geometry().center()).manhattanLength(), 2);
    env.cloud.server.release("POST", "/1/clouddrive/file/v2/play");
    env.runUntil([&] { return video->cover()->status() == pelk::VideoLoadingStatus::success; });
    EXPECT_EQ(video->cover()->spinner(), nullptr);
    // What the new video asks of the cloud in its first seconds gets its answers.
    for (int step = 0; step < 10; ++step) {
        // Ten steps of 500 ms make five seconds. Requests are settled after each step, so one that
        // a timer sends is answered before the clock moves on.
        testenv::clock().advance(500);
        testenv::PlaybackBehaviourEnv::settleRequests();
    }
}

TEST_F(VideoScreen, AFileThatIsNoVideoGetsItsMessage) {
    // The fixture's SetUp has already passed the default fid to the launch arguments, so it is run
    // again to pass this one; the window is not open yet.
    fid = "drive_notvideo";
    SetUp();
    open();
    env.runUntil([&] { return !video->cover()->errorText().isEmpty(); });
    EXPECT_EQ(video->cover()->errorText(), "非视频文件，无法播放");
    EXPECT_EQ(video->cover()->spinner(), nullptr);
}

TEST_F(VideoScreen, BufferingShowsTheSpinnerAfterASecondAndAnErrorAtOnce) {
    openAndPlay();
    ha::Performance::instance().init({});
    // Constructing the recorder is enough for records to reach it; the test hands it to nobody.
    ExceptionRecords exceptions;
    auto* spinner = video->spinner();
    struct Case {
        const char* name;
        // Sent after 999 ms, so it comes just in time to cancel the spinner that is due at 1000
        // ms; null sends nothing.
        const char* end;  // the event within the second, none
        bool shown;
    };
    for (const Case& c : {Case{"buffering alone", nullptr, true}, Case{"ended in time", "onBufferEnd", false},
                          Case{"initialised in time", "onInit", false}}) {
        SCOPED_TRACE(c.name);
        pelk::eventBus().emit("onBufferStart");
        testenv::clock().advance(999);
        EXPECT_FALSE(spinner->isLoading());
        if (c.end) pelk::eventBus().emit(c.end);
        testenv::clock().advance(1);
        EXPECT_EQ(spinner->isLoading(), c.shown);
        // Ends the buffering in each case, so that the next one starts with the spinner off and no
        // timer left over.
        pelk::eventBus().emit("onBufferEnd");
    }
    vell::EventData error;
    // The code is a JSON string, not a number, which is why it appears in quotes in the expected
    // message and stack.
    error.set("code", Json("-5001"));
    // The bus passes its payload as std::any, and any_cast needs the exact type, so the error is
    // wrapped in an std::optional explicitly.
    pelk::eventBus().emit("onError", std::optional<vell::EventData>(error));
    // Checked without moving the clock: an error does not wait out the second that buffering does.
    EXPECT_TRUE(spinner->isLoading());
    ASSERT_EQ(exceptions.records.size(), 1u);
    EXPECT_EQ(exceptions.records[0].message, "kestel播放异常 {\"code\":\"-5001\"}");
    EXPECT_EQ(exceptions.records[0].stack, "{\"code\":\"-5001\"}");
    EXPECT_EQ(exceptions.records[0].type, "kestel");
}

// The requests are debounced by 300 ms. With show() at 0 and again at 200, the message is due at
// 500: still hidden at 499, shown at 500.
TEST_F(VideoScreen, PlayAddressFailuresShowOneMessageForThreeSeconds) {
    openAndPlay();
    auto* message = video->dovrToastWidget();
    pelk::dovrToast().show();
    testenv::clock().advance(200);
    pelk::dovrToast().show();
    // Another caller of the process-wide debounce in between takes nothing away.
    int other = 0;
    pelk::CommonUtil::debounce([&other] { ++other; });
    testenv::clock().advance(299);
    EXPECT_FALSE(message->isShown());
    testenv::clock().advance(1);
    EXPECT_TRUE(message->isShown());
    EXPECT_EQ(message->text(), "获取播放地址失败");
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(message->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Continues that count: the request at 2500 takes effect at 2800, so the message stays until
    // 5800. Without the restart it would have gone at 3500, and the check at 5799 would fail.
    testenv::clock().advance(2000);
    pelk::dovrToast().show();
    testenv::clock().advance(300);
    testenv::clock().advance(2999);
    EXPECT_TRUE(message->isShown()) << "a new request restarts the three seconds";
    testenv::clock().advance(1);
    EXPECT_FALSE(message->isShown());
}

TEST_F(VideoScreen, TheResumeToastClearsTheRememberedTimeInTheNormalStyleOnly) {
    openAndPlay();
    auto* overlay = video->findChild<pelk::ToastOverlay*>();
    ASSERT_TRUE(overlay);
    // Written straight into the state, without an action, since the handler of onInit reads both
    // values when the event comes.
    pelk::store().mutableState().video.lastPlayTime = 65;
    pelk::store().mutableState().window.style = WindowStyle::normal;
    pelk::eventBus().emit("onInit");
    // The remembered time is in seconds: 65 gives 01:05.
    ASSERT_EQ(pelk::Toast::instance().current()->text, "上次观看至 01:05  已为你自动续播");
    EXPECT_EQ(pelk::store().state().video.lastPlayTime, 0);
    ASSERT_TRUE(overlay->content());
    // The message sits 60 pixels below the top and is centred on x = 600, half of the window's
    // 1200.
    EXPECT_EQ(overlay->content()->geometry().top(), 60);
    EXPECT_NEAR(overlay->content()->geometry().center().x(), 600, 1);
    // Fully opaque at 3099 ms and removed by 3300 ms, so any fading happens between the two.
    testenv::clock().advance(3099);
    EXPECT_DOUBLE_EQ(overlay->opacity(), 1.0);
    testenv::clock().advance(201);
    EXPECT_EQ(overlay->content(), nullptr);

    pelk::store().mutableState().video.lastPlayTime = 65;
    pelk::store().mutableState().window.style = WindowStyle::panel;
    pelk::eventBus().emit("onInit");
    // The first toast has expired by now, so an empty current() shows that the panel style raised
    // none, and the time stays at 65 for later use.
    EXPECT_EQ(pelk::Toast::instance().current(), std::nullopt);
    EXPECT_EQ(pelk::store().state().video.lastPlayTime, 65);

    pelk::eventBus().emit("onAudioNoDriver");
    EXPECT_EQ(pelk::Toast::instance().current()->text, "未检测到音频输出设备，建议插入耳机/音箱后重试");
    // This message lives longer than the resume one: it is still there at 5099 ms and gone at 5100
    // ms.
    testenv::clock().advance(5099);
    EXPECT_TRUE(pelk::Toast::instance().showing());
    testenv::clock().advance(1);
    EXPECT_FALSE(pelk::Toast::instance().showing());
}

// One window goes through four layouts in a row, so each case also checks that the leftovers of
// the one before are cleared.
TEST_F(VideoScreen, TheLayoutsPlaceTheSidePanelAndKeepThePlayerView) {
    openAndPlay();
    vell::ZentaPlayer* player = video->playerView();
    struct Case {
        WindowStyle style;
        pelk::SubPanelState sub;
        int panelWidth;  // 0: no side panel
        bool header;
    };
    for (const Case& c : {Case{WindowStyle::panel, pelk::SubPanelState::none, 354, true},
                          Case{WindowStyle::panel, pelk::SubPanelState::note, 709, true},
                          Case{WindowStyle::normal, pelk::SubPanelState::none, 0, true},
                          Case{WindowStyle::pip, pelk::SubPanelState::none, 0, false}}) {
        // Puts style and sub panel into one number, with the sub panel in the last digit, to tell
        // the cases apart in a failure.
        SCOPED_TRACE(static_cast<int>(c.style) * 10 + static_cast<int>(c.sub));
        pelk::store().dispatch(pelk::UpdateWindowStateAction{.style = c.style, .subPanelState = c.sub});
        settle();
        EXPECT_EQ(video->sidePanel()->isVisible(), c.panelWidth > 0);
        if (c.panelWidth > 0) {
            // The panel is flush with the right edge, below the top 52 pixels. A width of 354
            // gives x = 846 and a height of 626; a width of 709 gives x = 491.
            EXPECT_EQ(video->sidePanel()->geometry(), QRect(1200 - c.panelWidth, 52, c.panelWidth, 678 - 52));
        }
        // Outside pip one pixel is left over beside the picture: 1200 - 354 - 1 = 845 with the
        // panel, 490 with the note and 1199 without a panel. In pip the picture takes the full
        // 1200.
        EXPECT_EQ(video->playerContent()->width(),
                  c.style == WindowStyle::pip ? 1200 : 1200 - c.panelWidth - 1);
        EXPECT_EQ(video->header()->isVisible(), c.header);
        EXPECT_EQ(video->toolbar()->isVisible(), c.style != WindowStyle::pip);
        EXPECT_EQ(video->pipControl()->isVisible(), c.style == WindowStyle::pip);
        EXPECT_EQ(video->playerContent()->isInteractive(), c.style != WindowStyle::pip);
        // Compared by address: a layout change that rebuilt the view would give another pointer.
        EXPECT_EQ(video->playerView(), player) << "the player view is kept";
    }
    // Every layer over the picture lets its clicks through.
    pelk::store().dispatch(pelk::UpdateWindowStateAction{.style = WindowStyle::normal});
    settle();
    QWidget* hit = pictureAt(onPicture());
    // The hit may be the player view itself or a widget inside it; anything else means that a
    // layer on top catches the clicks.
    EXPECT_TRUE(hit == video->playerView() || video->playerView()->isAncestorOf(hit))
        << hit->metaObject()->className();
}

// The kit's danmaku exists per player but nothing in the window shows or feeds it.
TEST_F(VideoScreen, EachPlayerHasADanmakuControllerWithAnEmptyWallAndNoDanmakuView) {
    openAndPlay();
    auto* kit = video->playerView()->controller();
    ASSERT_NE(kit, nullptr);
    const auto& barrage = kit->barrageController();
    ASSERT_NE(barrage, nullptr);
    // The lookup by name has to give the same object as the accessor, not a second controller.
    EXPECT_EQ(kit->getZentaController("widgetBarrage"), barrage);
    const auto* wall = barrage->barrageWallController();
    ASSERT_NE(wall, nullptr);
    // typeid on the dereferenced pointer gives the runtime type, so a subclass of the wall
    // controller would fail here.
    EXPECT_EQ(typeid(*wall), typeid(vell::BarrageWallController));
    // A second of playback gives a feed or a ticking wall time to show itself before the counts
    // are checked.
    testenv::clock().advance(1000);
    EXPECT_EQ(wall->bulletCount(), 0u);
    EXPECT_EQ(wall->value().size, 0);
    EXPECT_FALSE(wall->isTicking());
    EXPECT_TRUE(video->findChildren<vell::VELLBarrageWidget*>().empty());
    EXPECT_TRUE(video->findChildren<vell::BarrageWall*>().empty());
    EXPECT_TRUE(video->findChildren<vell::BarragePage*>().empty());
}

}  // namespace
