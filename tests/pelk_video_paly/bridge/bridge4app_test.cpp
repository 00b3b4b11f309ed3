#include "pelk_video_paly/bridge/bridge4app.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/pelk_video_paly/support/fake_shell.h"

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
        testenv::FakeShell shell;
        c.call();
        const auto& sent = shell.sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "base_req");
        EXPECT_EQ(sent[0].message["event"], c.event);
        EXPECT_EQ(sent[0].message["data"].dump(), c.data.dump());
        shell.answerAll();
    }
}

}  // namespace
