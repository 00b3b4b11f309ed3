#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "high_available/events.h"
#include "high_available/performance.h"
#include "pelk_video_paly/apis/shell_values.h"
#include "pelk_video_paly/bridge/bridge.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/main.h"
#include "pelk_video_paly/report/launch_args.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/playback_hooks.h"
#include "pelk_video_paly/window_hooks.h"
#include "plugins/app_monitor_plugin.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/json/json_parse.h"
#include "toolkit/window/window_manager.h"

namespace {

using toolkit::Json;

// "--env=pre" selects the pre-release configuration, and "--t0" has a fraction, which must come
// back unchanged as text.
const std::vector<std::string> kArguments = {"--playerId=p1", "--type=t",    "--subType=s", "--from=f",
                                             "--env=pre",     "--t0=1000.5", "--pr=x",      "--uid=u1"};

// One log for every step start-up takes through the doubles, in the order taken.
struct StartupLog {
    std::vector<std::string> steps;
};

class RecordingPlayback : public pelk::PlaybackHooks {
public:
    // Shares ownership of the log, because the installed hooks may outlive the fixture that made
    // them.
    explicit RecordingPlayback(std::shared_ptr<StartupLog> log) : m_log(std::move(log)) {}
    void launch(const Json&) override { m_log->steps.push_back("launch"); }

private:
    std::shared_ptr<StartupLog> m_log;
};

class RecordingWindow : public pelk::WindowHooks {
public:
    explicit RecordingWindow(std::shared_ptr<StartupLog> log) : m_log(std::move(log)) {}
    // The co_return makes this a coroutine, so the exception is stored in the returned task and
    // not thrown at the call. Whoever waits for or detaches the task gets to see it.
    toolkit::Task<void> initialize() override {
        m_log->steps.push_back("initialize");
        if (failInitialize) throw std::runtime_error("no width");
        co_return;
    }
    std::unique_ptr<QWidget> createRootView() override {
        // Turns the monitor's state at this moment into the log text, so that a wrong order of the
        // two shows up when the steps are compared.
        m_log->steps.push_back(ha::Performance::instance().config() ? "root view, monitor started"
                                                                    : "root view, monitor not started");
        // An ordinary function, unlike initialize(), so this goes straight to the caller.
        // createdView stays null in that case.
        if (failRootView) throw std::runtime_error("root view failed");
        auto view = std::make_unique<QWidget>();
        // Only for looking at the view: ownership passes to the caller, and the pointer holds no
        // longer than the caller keeps the view.
        createdView = view.get();
        return view;
    }
    toolkit::Task<void> cancelPin() override { co_return; }

    bool failRootView = false;
    bool failInitialize = false;
    QWidget* createdView = nullptr;

private:
    std::shared_ptr<StartupLog> m_log;
};

// The exception events the monitor receives.
class ExceptionEvents : public ha::EventSubscriber {
public:
    void onReceivedEvent(const std::shared_ptr<ha::BaseEvent>& event) override {
        // The cast gives null for other kinds of event, which are skipped. The event is copied so
        // that a test can read it after the monitor has let go of it.
        if (auto* e = dynamic_cast<const ha::ExceptionEvent*>(event.get())) received.push_back(*e);
    }
    std::vector<ha::ExceptionEvent> received;
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        pelk::setPlaybackHooks(std::make_shared<RecordingPlayback>(log));
        // The fixture keeps its own pointer to these hooks, which lets a test set the failure
        // flags before it calls main().
        pelk::setWindowHooks(window);
        ha::Performance::instance().eventCenter().subscribe(exceptions.get(), {typeid(ha::ExceptionEvent)});
    }
    void TearDown() override {
        shell.answerAll();
        // Shell values and the configuration are global and filled in by main(), so they are
        // cleared for the next test.
        pelk::setShellValues(nullptr);
        pelk::Config::setEnv(std::nullopt);
    }

    std::vector<std::string> eventsSent(const std::string& event) {
        std::vector<std::string> out;
        for (const auto& s : shell.sent())
            if (s.message.value("event", "") == event) out.push_back(s.message["data"].dump());
        return out;
    }

    // The order of these members matters: the plugin's file lies in this directory, and the window
    // hooks take the log. Members are built from top to bottom and destroyed in reverse, so the
    // directory outlasts the plugin that writes into it.
    QTemporaryDir records;
    plugins::AppMonitorPlugin sdk{records.filePath("records.jsonl")};
    testenv::FakeShell shell;
    std::shared_ptr<StartupLog> log = std::make_shared<StartupLog>();
    std::shared_ptr<RecordingWindow> window = std::make_shared<RecordingWindow>(log);
    // Lives past the monitor, which keeps a plain pointer to it until the test's end.
    static inline auto exceptions = std::make_shared<ExceptionEvents>();
};

TEST_F(StartupTest, StepsRunInOrderAndTheWindowIsShown) {
    pelk::main(kArguments);
    // The last entry also proves that the monitor had its configuration before the root view was
    // built.
    EXPECT_EQ(log->steps, (std::vector<std::string>{"launch", "initialize", "root view, monitor started"}));
    EXPECT_EQ(pelk::Config::env(), pelk::Config::preRelease());
    EXPECT_EQ(pelk::electronChannel().mediaSource().playerId, "p1");
    // Stops the test here on null, since the next line follows the pointer.
    ASSERT_NE(window->createdView, nullptr);
    EXPECT_TRUE(window->createdView->isVisible());
    // The set-up fact goes first, the window-exhibit report after it.
    const auto& sent = shell.sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].message["event"], "fact.setup");
    EXPECT_EQ(sent[1].message["event"], "fact.event");
    EXPECT_EQ(sent[1].message["data"]["data"]["action"], "window_exhibit");
    // Present because "--t0=1000.5" can be read as a number.
    EXPECT_EQ(sent[1].message["data"]["data"]["dt_kestel"].is_number(), true);
}

TEST_F(StartupTest, TheShellSideReadersAreConnected) {
    pelk::main(kArguments);
    EXPECT_EQ(pelk::shellValues().launchArg("pr"), "x");
    EXPECT_EQ(pelk::launchArg("t0"), "1000.5");
    // The shell's pushes are answered.
    testenv::waitFor(shell.call(
        "base_req",
        Json{{"id", "1"}, {"event", "flutter.updateCookies"}, {"data", {{"str", "sid=3"}}}}.dump()));
    // The answer to the push may come before its work is done, so posted work is run before the
    // cookies are read.
    toolkit::drainPosted();
    EXPECT_EQ(pelk::shellValues().cookies(), "sid=3");
}

TEST_F(StartupTest, TheMonitorStartsWithTheUploaderCommonParameters) {
    pelk::main({"--playerId=p1", "--type=t", "--subType=s", "--from=f", "--action=audio", "--appVersion=3.1",
                "--plexid=d1", "--kestelVersion=k2"});
    const auto& config = ha::Performance::instance().config();
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->interactionQuietMs, 1000);
    // An uncaught error serves as a probe: it makes the monitor write a record, whose common
    // parameters can then be checked in the file.
    toolkit::reportUncaught(std::make_exception_ptr(std::runtime_error("probe")));
    toolkit::drainPosted();
    // Must come after the posted work and before the file is opened, so that the record is on disk
    // when it is read.
    sdk.flush();
    QFile file(records.filePath("records.jsonl"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto lines = file.readAll().split('\n');
    ASSERT_FALSE(lines.isEmpty());
    const Json record = toolkit::parseJson(lines.first().toStdString());
    const std::string text = record.dump();
    // The arguments appear under other names: appVersion as bver, kestelVersion as ver_kestel,
    // action as player_type. bsver and channel have no argument here and are sent as empty texts,
    // not left out.
    for (const char* expected : {R"("bver":"3.1")", R"("bsver":"")", R"("channel":"")", R"("plexid":"d1")",
                                 R"("ver_kestel":"k2")", R"("player_type":"audio")"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
    }
}

TEST_F(StartupTest, ErrorsInsideTheGuardedScopeGoToTheMonitorAndStartUpGoesOn) {
    window->failInitialize = true;
    window->failRootView = true;
    // The subscriber is static and shared by the tests of this fixture, so events from an earlier
    // test have to go first.
    exceptions->received.clear();
    EXPECT_NO_THROW(pelk::main(kArguments));
    std::vector<std::string> messages;
    for (const auto& e : exceptions->received) {
        messages.push_back(e.message);
        EXPECT_EQ(e.type, "Flutter_Error");
    }
    // The window set-up, not waited for, fails too; start-up still goes on.
    EXPECT_EQ(messages, (std::vector<std::string>{"no width", "root view failed"}));
    // The root view was still attempted after initialize() had failed.
    EXPECT_EQ(log->steps.back(), "root view, monitor started");
    // Later failures of work nobody waits for reach the same handler.
    toolkit::reportUncaught(std::make_exception_ptr(std::runtime_error("later")));
    // The two start-up failures and the one just reported.
    ASSERT_EQ(exceptions->received.size(), 3u);
    EXPECT_EQ(exceptions->received[2].message, "later");
    EXPECT_TRUE(eventsSent("fact.setup").size() == 1u);
}

TEST_F(StartupTest, AFailureBeforeTheGuardedScopeIsLoggedToTheShellAndThrown) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    // Without playerId a required argument is missing; in the other case "%zz" is no valid percent
    // escape, so the value cannot be decoded.
    for (const auto& c :
         std::vector<Case>{{"no playerId", {"--type=t", "--subType=s", "--from=f"}},
                           {"bad escape", {"--playerId=p%zz", "--type=t", "--subType=s", "--from=f"}}}) {
        SCOPED_TRACE(c.name);
        exceptions->received.clear();
        log->steps.clear();
        // The fake shell keeps its messages across both cases, so the new log line is counted
        // against the number before the call.
        const auto logsBefore = eventsSent("sys.ulog").size();
        EXPECT_THROW(pelk::main(c.arguments), pelk::StartupError);
        EXPECT_EQ(eventsSent("sys.ulog").size(), logsBefore + 1);
        // Neither case gets as far as the set-up fact, the monitor or the window.
        EXPECT_TRUE(eventsSent("fact.setup").empty());
        EXPECT_TRUE(exceptions->received.empty());
        EXPECT_TRUE(std::find(log->steps.begin(), log->steps.end(), "initialize") == log->steps.end());
        EXPECT_EQ(window->createdView, nullptr);
    }
}

}  // namespace

namespace {

// Without hooks of its own, start-up uses the window package: the window service sets the
// window up and the root view is shown.
TEST(StartupWithWindowPackage, SetsUpAndShowsTheWindow) {
    // A plain test without the fixture, whose SetUp would install window hooks of its own.
    QTemporaryDir records;
    plugins::AppMonitorPlugin sdk{records.filePath("records.jsonl")};
    // One list for both the environment and main(), so the two agree on the launch. It holds no
    // uid, which matters for the user check below.
    const std::vector<std::string> launch = {"--action=video", "--playerId=p1",  "--type=t",
                                             "--subType=s",    "--from=f",       "--width=900",
                                             "--height=500",   "--screenW=1440", "--screenH=900"};
    testenv::WindowEnv env(launch, toolkit::Platform::windows, false);
    // Lives past the monitor, which keeps a plain pointer to it until the test's end.
    static auto exceptions = std::make_shared<ExceptionEvents>();
    exceptions->received.clear();
    ha::Performance::instance().eventCenter().subscribe(exceptions.get(), {typeid(ha::ExceptionEvent)});
    // A precondition: with hooks already installed, main() would use those and the window package
    // would go untested.
    ASSERT_FALSE(pelk::windowHooksInstalled());
    pelk::main(launch);
    // main() does not wait for the window set-up, so the posted work has to run before its effects
    // are checked.
    toolkit::drainPosted();
    EXPECT_TRUE(pelk::windowHooksInstalled());
    EXPECT_TRUE(toolkit::windowManager().isAttached());
    const auto broadcasts = env.broadcasts();
    EXPECT_NE(std::find(broadcasts.begin(), broadcasts.end(), "ON_FLUTTER_WINDOW_VIDEO_SHOW"),
              broadcasts.end());
    for (const auto& r : env.shell.requests("account.getUserInfo")) {
        // Answered by hand with a full user before answerAll() settles what is left. The uid found
        // in the store can only come from this reply.
        env.shell.reply(r["id"], Json{{"userInfo", Json::object()},
                                      {"memberInfo", Json::object()},
                                      {"isLogin", true},
                                      {"uid", "u1"},
                                      {"abResUserMapData", Json::object()}});
    }
    env.shell.answerAll();
    EXPECT_EQ(pelk::store().state().user.uid, "u1");
    // Reports each exception with its message instead of stopping at the first.
    for (const auto& e : exceptions->received) ADD_FAILURE() << e.message;
    // The window goes to the background: its home page's blank check is given up.
    ha::Performance::instance().pushEvent(
        std::make_shared<ha::AppStatusEvent>(ha::AppStatusEventType::disappear));
    // Lifts the hold on closing, so the window can go when the environment is taken down.
    toolkit::windowManager().setPreventClose(false);
    pelk::setShellValues(nullptr);
    pelk::Config::setEnv(std::nullopt);
}

}  // namespace
