/*
 * Fixes the messages that bridge4app sends to the shell, down to the order of their keys, and the
 * way replies and errors come back to the caller. The table tests give each row its own fake
 * shell, make one call and compare the single message received. Main-window requests are
 * coroutines that finish only once the shell has answered, and the agreement request first waits
 * for the window's pin step. The parameter maps at the end are built from plain state and need no
 * shell.
 */
#include "pelk_video_paly/bridge/bridge4app.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pelk_video_paly/window_hooks.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/completer.h"
#include "toolkit/core/errors.h"

using pelk::bridge4app;
using toolkit::Json;

namespace {

// What the shell receives for each statistics, logging and parameter call: the event
// name and the exact request data, keys in order.
TEST(Bridge4app, EachCallSendsItsEventWithTheExactData) {
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string event;
        Json data;
    };
    const Json map = {{"k", "v"}};
    // An event without data still carries the data key, with null as its value. The log call adds
    // the level "info" by itself.
    const std::vector<Case> cases = {
        {"setup", [] { bridge4app().factSetup(); }, "fact.setup", Json::object()},
        {"event without data", [] { bridge4app().event("play_start"); }, "fact.event",
         Json{{"arg1", "play_start"}, {"data", nullptr}}},
        {"event", [&] { bridge4app().event("play_start", map); }, "fact.event",
         Json{{"arg1", "play_start"}, {"data", map}}},
        {"click", [&] { bridge4app().click("share", map); }, "fact.click",
         Json{{"arg1", "share"}, {"data", map}}},
        {"exposure", [&] { bridge4app().exposure("panel_close", map); }, "fact.exposure",
         Json{{"arg1", "panel_close"}, {"data", map}}},
        {"pageview", [&] { bridge4app().pageview("player", map); }, "fact.pageview",
         Json{{"pageName", "player"}, {"data", map}}},
        {"others", [&] { bridge4app().others("19999", "function_hdr", map); }, "fact.others",
         Json{{"eventId", "19999"}, {"arg1", "function_hdr"}, {"data", map}}},
        {"base parameters", [&] { bridge4app().baseParams(map); }, "fact.baseParams", Json{{"data", map}}},
        {"crash parameter", [] { bridge4app().addCrashExtraParameter("fid", "f1"); },
         "crash.addExtraParameter", Json{{"key", "fid"}, {"value", "f1"}}},
        {"log", [] { bridge4app().ulog("opened"); }, "sys.ulog", Json{{"data", "opened"}, {"level", "info"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new shell for each row starts with nothing sent, so the count of one belongs to this
        // call alone. It has to exist before the call is made.
        testenv::FakeShell shell;
        c.call();
        const auto& sent = shell.sent();
        ASSERT_EQ(sent.size(), 1u);
        // The transport method is the same for all rows; the event name travels inside the
        // message.
        EXPECT_EQ(sent[0].method, "base_req");
        EXPECT_EQ(sent[0].message["event"], c.event);
        // Comparing the serialised text makes key order and number form count as well as the
        // values: 1 and 1.0 would differ here.
        EXPECT_EQ(sent[0].message["data"].dump(), c.data.dump());
        shell.answerAll();
    }
}

}  // namespace

namespace {

// The window package's pin step; it completes when the test says so.
class RecordingWindow : public pelk::WindowHooks {
public:
    toolkit::Task<void> initialize() override { co_return; }
    std::unique_ptr<QWidget> createRootView() override { return nullptr; }
    // The count rises before the wait, so a test can see that the step has begun while it is still
    // held back. The coroutine goes on only when the test completes the completer.
    toolkit::Task<void> cancelPin() override {
        ++cancelPins;
        co_await unpinned.future();
    }
    int cancelPins = 0;
    toolkit::Completer<void> unpinned;
};

// The main-window requests: one "sys.evokeMainWindow" each, with the exact data, keys in
// order; each completes only once the shell has answered.
TEST(Bridge4app, MainWindowRequestsSendTheirExactData) {
    struct Case {
        const char* name;
        // The row holds a function that makes the task, not the task itself, so nothing starts
        // before that row's shell exists.
        std::function<toolkit::Task<void>()> call;
        Json data;
    };
    // Some forms are easy to break: missing folder ids go out as empty strings,
    // reshowMainBrowserWindow is the text "false" while isModal is a real boolean, and dir_fid and
    // file_type are numbers. The size 1234567890123 does not fit in 32 bits, so a narrowed value
    // would show.
    const std::vector<Case> cases = {
        {"pay", [] { return bridge4app().openPay("speed"); }, Json{{"name", "openPay"}, {"entry", "speed"}}},
        {"pay higher tier", [] { return bridge4app().openPay("speed", true); },
         Json{{"name", "openPay"}, {"entry", "speed"}, {"hopeTab", "zvip"}}},
        {"folder without ids", [] { return bridge4app().openPdirDirectory(std::nullopt, std::nullopt); },
         Json{{"name", "openCloudFolderWithAnchor"}, {"fid", ""}, {"dirFid", ""}, {"dirName", ""}}},
        {"folder", [] { return bridge4app().openPdirDirectory("f", "d", "我的"); },
         Json{{"name", "openCloudFolderWithAnchor"}, {"fid", "f"}, {"dirFid", "d"}, {"dirName", "我的"}}},
        {"agreement", [] { return bridge4app().openAIProtocol(); }, Json{{"name", "openAIProtocol"}}},
        {"series", [] { return bridge4app().openSeriesDir("f1", "p1", "s1", "src"); },
         Json{{"name", "jumpToSeriesFolderByIds"},
              {"firstFid", "f1"},
              {"seriesId", "s1"},
              {"source", "src"},
              {"pdif", "p1"}}},
        {"directory", [] { return bridge4app().openDirectory("d9"); },
         Json{{"name", "hashchange"}, {"hash", "#/list/all/d9-当前音频列表"}}},
        {"download", [] { return bridge4app().downloadVideo("f", "a.mp4", 1234567890123, ""); },
         Json{{"name", "videoPlayer_download"},
              {"source", "video_player"},
              {"reshowMainBrowserWindow", "false"},
              {"fid", "f"},
              {"file_name", "a.mp4"},
              {"dir_fid", 1},
              {"size", 1234567890123},
              {"thumbnail", ""}}},
        {"delete", [] { return bridge4app().deleteVideo("f"); },
         Json{{"name", "deleteVideoFile"},
              {"reshowMainBrowserWindow", "false"},
              {"fids", Json::array({"f"})},
              {"isModal", false},
              {"source", "video_player"}}},
        {"share", [] { return bridge4app().shareVideo("f", "a.mp4", "mp4"); },
         Json{{"name", "createSingleFileShareWindow"},
              {"source", "video_player"},
              {"fid", "f"},
              {"file_name", "a.mp4"},
              {"file_type", 1},
              {"format_type", "mp4"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::FakeShell shell;
        bool done = false;
        // Task and flag are passed as parameters because a coroutine keeps its parameters in its
        // own frame. Captures would live in the lambda object, which is gone at the end of this
        // statement while the coroutine is still waiting.
        toolkit::detach([](toolkit::Task<void> t, bool* flag) -> toolkit::Task<void> {
            co_await std::move(t);
            *flag = true;
        }(c.call(), &done));
        const auto requests = shell.requests("sys.evokeMainWindow");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0]["data"].dump(), c.data.dump());
        // The request is out but unanswered, so the caller must still be waiting. Without this
        // line, a call that never waits for the shell would pass as well.
        EXPECT_FALSE(done);
        shell.answerAll();
        EXPECT_TRUE(done);
    }
}

TEST(Bridge4app, MainWindowRequestFailsWithTheShellsError) {
    testenv::FakeShell shell;
    std::string error;
    toolkit::detach([](std::string* out) -> toolkit::Task<void> {
        try {
            co_await bridge4app().deleteVideo("f");
        } catch (const pelk::BridgeError& e) {
            *out = e.what();
        }
    }(&error));
    // The coroutine writes through a pointer to a local string, so the reply has to come before
    // the test returns.
    shell.reply(shell.requests("sys.evokeMainWindow")[0]["id"], nullptr, "busy");
    EXPECT_EQ(error, "busy");
}

// Which windows give up their pin is the window service's (its own tests).
TEST(Bridge4app, TheAgreementIsAskedForOnlyOnceThePinIsDealtWith) {
    auto window = std::make_shared<RecordingWindow>();
    // The hooks are global, so they are set before the request and cleared at the end; otherwise
    // later tests would meet this window's pin step.
    pelk::setWindowHooks(window);
    testenv::FakeShell shell;
    toolkit::detach(bridge4app().openAIProtocol());
    // The pin step has been entered once and is held, and until it finishes no request may have
    // gone out.
    EXPECT_EQ(window->cancelPins, 1);
    EXPECT_TRUE(shell.requests("sys.evokeMainWindow").empty());
    window->unpinned.complete();
    // Advancing by 0 runs the work that is due now, here the continuation after the pin step,
    // without moving the time.
    testenv::clock().advance(0);
    ASSERT_EQ(shell.requests("sys.evokeMainWindow").size(), 1u);
    shell.answerAll();
    pelk::setWindowHooks(nullptr);
}

TEST(Bridge4app, PlayerEventsGoOutUnderTheShellsNames) {
    struct Case {
        const char* event;
        const char* shellEvent;  // null: nothing is sent
    };
    // Names do not simply gain a prefix: the player's onInit goes out as player.onPrepared, while
    // its own onPrepared is not forwarded at all. Adding a prefix to every event would send that
    // name twice with different meanings.
    const std::vector<Case> cases = {
        {"onInit", "player.onPrepared"},
        {"onStart", "player.onStart"},
        {"onProgressUpdate", "player.onProgressUpdate"},
        {"onWindowUnmaximize", "player.onWindowUnmaximize"},
        {"onPrepared", nullptr},
        {"onStat", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        testenv::FakeShell shell;
        bridge4app().onPlayerEvent(c.event, Json{{"type", "video"}, {"pos", 3}});
        const auto& sent = shell.sent();
        if (c.shellEvent == nullptr) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].message["event"], c.shellEvent);
        // The data is passed on as it was given, with its keys in the same order.
        EXPECT_EQ(sent[0].message["data"].dump(), R"({"type":"video","pos":3})");
        shell.answerAll();
    }
}

TEST(Bridge4app, ReplyRequestsHandBackTheReplysData) {
    testenv::FakeShell shell;
    // The four calls are made before any reply exists, and their requests are found below before
    // anything waits on them, so each call sends at once.
    auto appPath = bridge4app().getAppPath();
    auto cookies = bridge4app().getCookies();
    auto user = bridge4app().getUserInfo();
    auto badUser = bridge4app().getUserInfo();
    const auto pathRequest = shell.requests("sys.getAppPath");
    ASSERT_EQ(pathRequest.size(), 1u);
    EXPECT_EQ(pathRequest[0]["data"].dump(), R"({"dirName":"appData"})");
    EXPECT_EQ(shell.requests("sys.cookies")[0]["data"].dump(), "{}");
    // The two user requests are told apart by sending order: the first belongs to user, the second
    // to badUser.
    const auto userRequests = shell.requests("account.getUserInfo");
    ASSERT_EQ(userRequests.size(), 2u);
    shell.reply(pathRequest[0]["id"], Json{{"path", "/d"}});
    shell.reply(shell.requests("sys.cookies")[0]["id"], Json{{"str", "a=b"}});
    shell.reply(userRequests[0]["id"], Json{{"uid", "u"}});
    shell.reply(userRequests[1]["id"], nullptr);
    EXPECT_EQ(testenv::waitFor(std::move(appPath))["path"], "/d");
    EXPECT_EQ(testenv::waitFor(std::move(cookies))["str"], "a=b");
    EXPECT_EQ(testenv::waitFor(std::move(user))["uid"], "u");
    // The null reply does not fail when it is given but when the result is waited for: user
    // information has to be an object.
    EXPECT_THROW(testenv::waitFor(std::move(badUser)), toolkit::TypeError);
}

TEST(Bridge4app, ParameterMapsOfPlayerEvents) {
    pelk::VideoState video;
    video.playerId = "p";
    video.fid = "f";
    video.isFullScreen = true;
    // hoverOff was not set above and is still written with its default, so the shell receives the
    // full set of keys.
    EXPECT_EQ(pelk::Bridge4app::getVideoParams(video).dump(),
              R"({"type":"video","playerId":"p","fid":"f","isFullScreen":true,"hoverOff":false})");
    pelk::AudioState audio;
    audio.playerId = "a";
    // Index 1 is the last of two entries, yet hasNext is expected true and hasPrev false. Both
    // follow the state's own flags and are not worked out from the position in the list.
    audio.playList.resize(2);
    audio.playList[1].fid = "second";
    audio.idx = 1;
    audio.isNext = true;
    EXPECT_EQ(pelk::Bridge4app::getAudioParams(audio).dump(),
              R"({"type":"audio","playerId":"a","fid":"second","hasNext":true,"hasPrev":false})");
    audio.idx = 0;
    // The first entry was never given a fid, and that comes out as JSON null, not as an empty
    // string or a missing key.
    EXPECT_TRUE(pelk::Bridge4app::getAudioParams(audio)["fid"].is_null());
}

}  // namespace
