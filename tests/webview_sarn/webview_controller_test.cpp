/*
 * Checks the life of one engine view as its controller sees it: start, commands, events and
 * disposal, against a simulated engine that records calls and can send events. Starting gives the
 * controller a texture id, which then names the view in commands, events and the final dispose
 * call. Commands are sent without waiting, so the tests flush the fake clock before they look at
 * the record. Failed starts and repeated disposals are covered because `ready` and `dispose` must
 * settle in those cases too.
 */
#include "webview_sarn/webview_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plugins/webview_sim/windows_engine_sim.h"
#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/core/errors.h"
#include "toolkit/texture/texture_registry.h"
#include "toolkit/time/fake_clock.h"
#include "webview_sarn/cursor_table.h"

using toolkit::Json;
using webview_sarn::LoadingState;
using webview_sarn::WebErrorStatus;
using webview_sarn::WebviewController;
using webview_sim::WindowsEngineSim;

namespace {

class SarnController : public ::testing::Test {
protected:
    // Clears the record after the flush, so that a test sees only the calls it causes itself and
    // not those of the start.
    void start() {
        testenv::waitFor(controller.initialize());
        testenv::clock().flush();
        sim.clearCalls();
    }
    // Commands to a single view travel on that view's own channel and are left out here.
    std::vector<std::string> pluginMethods() const {
        std::vector<std::string> out;
        for (const auto& c : sim.calls())
            if (c.channel == "sarn.webview.win") out.push_back(c.method);
        return out;
    }

    // Declared before the controller, so it is built first and destroyed last: the engine is there
    // for the controller's whole life.
    WindowsEngineSim sim{"sarn.webview.win"};
    WebviewController controller;
};

TEST_F(SarnController, StartsAViewAndSendsCommandsOnItsChannel) {
    // Shared with the lambda, because the controller belongs to the fixture and can outlive this
    // function; a plain local would dangle if the signal fired then.
    auto changes = std::make_shared<int>(0);
    QObject::connect(&controller, &WebviewController::valueChanged, [changes] { ++*changes; });
    testenv::waitFor(controller.initialize());
    EXPECT_TRUE(controller.value().isInitialized);
    EXPECT_TRUE(toolkit::TextureRegistry::instance().isRegistered(controller.textureId()));
    EXPECT_EQ(*changes, 1);
    testenv::waitFor(controller.ready());

    controller.loadUrl("https://note.example/page");
    controller.postWebMessage(R"({"a":1})");
    controller.reload();
    controller.stop();
    testenv::clock().flush();
    // The list is exact and ordered, so it also shows that no command was doubled or overtaken by
    // another.
    EXPECT_EQ(sim.viewMethods(controller.textureId()),
              (std::vector<std::string>{"loadUrl", "postWebMessage", "reload", "stop"}));
    EXPECT_EQ(sim.callsOf("loadUrl").at(0).channel, sim.viewChannel(controller.textureId()));
    // The message goes out as the text it was given, not as a parsed object.
    EXPECT_EQ(sim.callsOf("postWebMessage").at(0).arguments, R"({"a":1})");
}

TEST_F(SarnController, DisposeTwiceSendsOneDisposeAndLaterCommandsNothing) {
    start();
    auto first = probe::observe(controller.dispose());
    // The second call is made before the first was waited for, and a third follows once both are
    // done: overlapping and late disposals must both succeed.
    auto second = probe::observe(controller.dispose());
    testenv::clock().flush();
    ASSERT_TRUE(first->succeeded());
    ASSERT_TRUE(second->succeeded());
    testenv::waitFor(controller.dispose());
    EXPECT_EQ(pluginMethods(), std::vector<std::string>{"dispose"});
    EXPECT_EQ(sim.callsOf("dispose").at(0).arguments, controller.textureId());

    controller.postWebMessage("\"late\"");
    controller.loadUrl("https://late.example");
    testenv::clock().flush();
    // The texture id can still be read after disposal, which is how the test addresses the view
    // that is gone.
    EXPECT_TRUE(sim.viewMethods(controller.textureId()).empty());
    // The event subscription ended with the disposal.
    EXPECT_FALSE(sim.sendEvent(controller.textureId(), "urlChanged", "https://x"));
}

TEST_F(SarnController, DisposeWithoutAStartedViewReturnsAndSendsNothing) {
    // Never started.
    testenv::waitFor(controller.dispose());
    EXPECT_TRUE(controller.isDisposed());
    // Starting a disposed controller returns without an exception and leaves it uninitialised.
    testenv::waitFor(controller.initialize());
    EXPECT_FALSE(controller.value().isInitialized);

    // Failed to start.
    WebviewController failed;
    sim.failNextInitialize("start-failed", "no engine");
    try {
        testenv::waitFor(failed.initialize());
        FAIL() << "initialize succeeded";
    } catch (const toolkit::PlatformException& e) {
        EXPECT_EQ(e.code(), "start-failed");
    }
    // `ready` has to end with the start's error; a caller waiting for it would otherwise hang.
    EXPECT_THROW(testenv::waitFor(failed.ready()), toolkit::PlatformException);
    testenv::waitFor(failed.dispose());
    EXPECT_TRUE(failed.isDisposed());
    // The one call is the failed start: the disposed controller sent no start, and neither
    // disposal reached the plugin.
    EXPECT_EQ(pluginMethods(), std::vector<std::string>{"initialize"});
}

// Uses no fixture, so that no simulated engine answers on the channel.
TEST(SarnControllerStart, MissingPluginAndBadReplyFailTheStartAndSettleReady) {
    WebviewController noPlugin;
    EXPECT_THROW(testenv::waitFor(noPlugin.initialize()), toolkit::MissingPluginException);
    EXPECT_THROW(testenv::waitFor(noPlugin.ready()), toolkit::MissingPluginException);
    testenv::waitFor(noPlugin.dispose());

    // The handler stays registered after this temporary channel object is gone, so the start below
    // reaches it. Its reply carries the texture id as the text "7" instead of a number, which must
    // fail as a format error.
    toolkit::MethodChannel("sarn.webview.win", toolkit::ChannelSide::platform)
        .setMethodCallHandler([](toolkit::MethodCall) -> toolkit::Task<Json> {
            co_return Json{{"textureId", "7"}};
        });
    WebviewController badReply;
    EXPECT_THROW(testenv::waitFor(badReply.initialize()), toolkit::FormatError);
    EXPECT_FALSE(badReply.value().isInitialized);
    // Takes the handler away again, so that it does not answer for a later test.
    toolkit::MethodChannel("sarn.webview.win", toolkit::ChannelSide::platform).setMethodCallHandler({});
}

TEST_F(SarnController, EventsReachTheirStreamsAndMalformedOnesAreDropped) {
    start();
    // All the listeners write to one vector, which checks the order across streams as well. It is
    // declared before the subscriptions and so outlives them.
    std::vector<std::string> seen;
    auto subs = std::vector<toolkit::Subscription>{};
    subs.push_back(controller.crashed().listen([&](std::monostate) { seen.push_back("crashed"); }));
    subs.push_back(controller.url().listen([&](const std::string& u) { seen.push_back("url " + u); }));
    subs.push_back(controller.onLoadError().listen(
        [&](WebErrorStatus s) { seen.push_back("error " + std::to_string(static_cast<int>(s))); }));
    subs.push_back(controller.loadingState().listen(
        [&](LoadingState s) { seen.push_back("loading " + std::to_string(static_cast<int>(s))); }));
    subs.push_back(controller.cursor().listen(
        [&](Qt::CursorShape c) { seen.push_back("cursor " + std::to_string(static_cast<int>(c))); }));
    subs.push_back(controller.firstPaint().listen([&](std::monostate) { seen.push_back("paint"); }));
    subs.push_back(
        controller.webMessage().listen([&](const Json& m) { seen.push_back("message " + m.dump()); }));

    // Of these 18 events, eight reach a listener. Six are dropped: the URL 5, the load errors 19
    // and -1, the loading states 3 and 1.0 (a floating-point number, though whole), and the text
    // that is not JSON. The last four have no listener here and must merely do no harm.
    const std::vector<std::pair<std::string, Json>> events = {
        {"browserProcessExitedFailed", nullptr},
        {"urlChanged", "https://a"},
        {"urlChanged", 5},
        {"onLoadError", 11},
        {"onLoadError", 19},
        {"onLoadError", -1},
        {"loadingStateChanged", 2},
        {"loadingStateChanged", 3},
        {"loadingStateChanged", 1.0},
        {"cursorChanged", "text"},
        {"cursorChanged", "no-such-cursor"},
        {"textureFirstPaint", nullptr},
        {"webMessageReceived", R"("{\"action\":\"ready\"}")"},
        {"webMessageReceived", "{not json"},
        {"historyChanged", Json{{"canGoBack", true}, {"canGoForward", false}}},
        {"titleChanged", "t"},
        {"containsFullScreenElementChanged", true},
        {"somethingNew", 1},
    };
    // Sending succeeds for malformed events too: they are delivered, and the controller is the one
    // that drops them.
    for (const auto& [type, value] : events) ASSERT_TRUE(sim.sendEvent(controller.textureId(), type, value));
    testenv::clock().flush();
    // The unknown cursor name is not dropped but arrives as the arrow. The web message is parsed
    // once: its text is a JSON string that itself contains JSON, so the listener gets a string and
    // not an object.
    EXPECT_EQ(seen, (std::vector<std::string>{"crashed", "url https://a", "error 11", "loading 2",
                                              "cursor " + std::to_string(static_cast<int>(Qt::IBeamCursor)),
                                              "cursor " + std::to_string(static_cast<int>(Qt::ArrowCursor)),
                                              "paint", R"(message "{\"action\":\"ready\"}")"}));
}

// Matching is case-sensitive: "text" gives the I-beam, "Text" falls back to the arrow.
TEST(SarnCursorTable, NamesMapToSystemCursorsAndUnknownToBasic) {
    const std::vector<std::pair<std::string, Qt::CursorShape>> cases = {
        {"none", Qt::BlankCursor},
        {"default", Qt::ArrowCursor},
        {"basic", Qt::ArrowCursor},
        {"click", Qt::PointingHandCursor},
        {"text", Qt::IBeamCursor},
        {"wait", Qt::WaitCursor},
        {"resizeLeftRight", Qt::SizeHorCursor},
        {"grabbing", Qt::ClosedHandCursor},
        {"", Qt::ArrowCursor},
        {"Text", Qt::ArrowCursor},
    };
    for (const auto& [name, shape] : cases) EXPECT_EQ(webview_sarn::cursorForEngineName(name), shape) << name;
}

}  // namespace
