/*
 * Sends the shell's audio requests through the inbound handlers and checks both the answer and its
 * effects on store, engine and outgoing reports. Each table row gives an event, its data, whether
 * it is refused, and a check that runs on the fixture once the answer has been verified. Setup
 * leaves a created but paused player with 600000 ms of media, which the seek and play rows rely
 * on. A last test sends a broadcast through the same fixture and expects the effect without an
 * answer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "pelk_video_paly/bridge/bridge.h"
#include "pelk_video_paly/bridge/inbound_handlers.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "plugins/sim_engine/sim_engine.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/pelk_video_paly/support/inbound_request.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

using toolkit::Json;

namespace {

// Declared ahead to break a circle: the case struct names the fixture in its check, and the
// fixture takes the case struct as its parameter type.
class AudioRequests;

// One request, whether it is refused, and what it must have done (or not done).
struct AudioRequestCase {
    const char* name;
    const char* event;
    Json data;
    bool refused;
    std::function<void(AudioRequests&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const AudioRequestCase& c, std::ostream* os) {
    *os << c.name;
}

// The shell's audio requests against a prepared engine player.
class AudioRequests : public ::testing::TestWithParam<AudioRequestCase> {
public:
    void SetUp() override {
        pelk::bridge().setInboundHandlers(pelk::inboundHandlers());
        // The media length is set before the player is created. It is also the limit that
        // oversized seeks are expected to end at.
        engine.setMedia({.durationMs = 600000});
        auto created =
            probe::observe(pelk::kestelController().create(true, {}, true, {}, 0, "file:///album.m4a"));
        // Creation is observed, not awaited, so the test has to move it along: run what is posted,
        // let 100 ms of timers fire, then run what those posted.
        toolkit::drainPosted();
        testenv::clock().advance(100);
        toolkit::drainPosted();
        ASSERT_TRUE(created->succeeded());
        // The "play" row means something only if the player starts out paused, which the assertion
        // below confirms.
        pelk::kestelController().pause();
        toolkit::drainPosted();
        ASSERT_FALSE(engine.player(*engine.lastTextureId())->playing);
        pelk::eventBus().on("audioChanged", [this](const std::any& data) {
            // The pointer form of any_cast gives null for another payload type instead of
            // throwing, so only Json payloads are recorded.
            if (const auto* json = std::any_cast<Json>(&data)) changes.push_back(*json);
        });
    }
    void TearDown() override {
        // The player is destroyed while engine and shell still exist. The clock step and the final
        // answers let remaining timers and requests finish before the members go.
        auto end = probe::observe(pelk::kestelController().destroy());
        toolkit::drainPosted();
        testenv::clock().advance(1000);
        shell.answerAll();
    }

    Json request(const std::string& event, const Json& data) {
        return testenv::inboundRequest(shell, event, data);
    }
    // An empty arg1 means no filter on it; otherwise only messages whose data carries that arg1
    // are kept, in sending order.
    std::vector<Json> sent(const std::string& event, const std::string& arg1 = "") {
        std::vector<Json> out;
        for (const auto& s : shell.sent()) {
            if (s.message.value("event", "") != event) continue;
            if (!arg1.empty() && s.message["data"].value("arg1", "") != arg1) continue;
            out.push_back(s.message["data"]);
        }
        return out;
    }
    std::vector<std::int64_t> seeks() {
        // Refused seeks get the same 10 ms as accepted ones, so an empty list is not just a call
        // that is still waiting.
        testenv::clock().advance(10);
        std::vector<std::int64_t> out;
        for (const auto& call : engine.callsOf("seekTo"))
            out.push_back(call.arguments["location"].get<std::int64_t>());
        return out;
    }

    plugins::SimEngine engine;
    testenv::FakeShell shell;
    std::vector<Json> changes;
};

// Values count only as strings: the same figure sent as a JSON number is refused. Positions are in
// seconds and seeks in milliseconds. Finite positions past the end, such as "1e30" or
// "2147483648", are accepted and stop at 600000, while "inf" and "nan" parse as numbers in many
// readers and still have to be refused.
const std::vector<AudioRequestCase> kAudioRequestCases = {
    {"seek cut toward zero",
     "window.audioSeekTo",
     {{"position", "12.9"}},
     false,
     [](AudioRequests& t) {
         // The fraction is cut before the conversion: "12.9" becomes 12 and then 12000, not 12900
         // or 13000. Likewise "-0.5" in the next row becomes 0, where rounding down would give -1.
         EXPECT_EQ(t.seeks(), std::vector<std::int64_t>{12000});
         EXPECT_EQ(t.sent("fact.click", "audio_seek").size(), 1u);
     }},
    {"seek just before zero",
     "window.audioSeekTo",
     {{"position", "-0.5"}},
     false,
     [](AudioRequests& t) { EXPECT_EQ(t.seeks(), std::vector<std::int64_t>{0}); }},
    {"seek without position", "window.audioSeekTo", Json::object(), true,
     [](AudioRequests& t) { EXPECT_TRUE(t.seeks().empty()); }},
    {"seek with a number",
     "window.audioSeekTo",
     {{"position", 12}},
     true,
     [](AudioRequests& t) { EXPECT_TRUE(t.seeks().empty()); }},
    {"seek with text",
     "window.audioSeekTo",
     {{"position", "soon"}},
     true,
     [](AudioRequests& t) { EXPECT_TRUE(t.sent("fact.click", "audio_seek").empty()); }},
    // Numbers past any sense: never cast as they stand, and never stored.
    {"seek far past the end",
     "window.audioSeekTo",
     {{"position", "1e30"}},
     false,
     [](AudioRequests& t) { EXPECT_EQ(t.seeks(), std::vector<std::int64_t>{600000}); }},
    {"seek to 2^31 seconds",
     "window.audioSeekTo",
     {{"position", "2147483648"}},
     false,
     [](AudioRequests& t) { EXPECT_EQ(t.seeks(), std::vector<std::int64_t>{600000}); }},
    {"seek to infinity",
     "window.audioSeekTo",
     {{"position", "inf"}},
     true,
     [](AudioRequests& t) { EXPECT_TRUE(t.seeks().empty()); }},
    {"seek to nan",
     "window.audioSeekTo",
     {{"position", "nan"}},
     true,
     [](AudioRequests& t) { EXPECT_TRUE(t.seeks().empty()); }},
    {"speed nan",
     "window.audioSetSpeed",
     {{"speed", "nan"}},
     true,
     [](AudioRequests& t) {
         // NaN compares false with any bound, so a range check by comparison can let it through.
         // Both the store and the engine must still hold 1.0.
         EXPECT_DOUBLE_EQ(pelk::store().state().audio.speed, 1.0);
         EXPECT_DOUBLE_EQ(t.engine.player(*t.engine.lastTextureId())->speed, 1.0);
     }},
    {"volume -inf",
     "window.audioSetVolume",
     {{"volume", "-inf"}},
     true,
     [](AudioRequests& t) { EXPECT_TRUE(t.sent("fact.click", "audio_volume").empty()); }},
    {"volume 1e30",
     "window.audioSetVolume",
     {{"volume", "1e30"}},
     false,
     [](AudioRequests& t) {
         testenv::clock().advance(10);
         // The request is accepted, but the engine must not be given the huge value: 2.0 is the
         // most it may hold.
         EXPECT_LE(t.engine.player(*t.engine.lastTextureId())->volume, 2.0);
     }},
    {"speed",
     "window.audioSetSpeed",
     {{"speed", "1.5"}},
     false,
     [](AudioRequests& t) {
         // An accepted speed has to arrive in both places, the store and the engine player.
         EXPECT_DOUBLE_EQ(pelk::store().state().audio.speed, 1.5);
         EXPECT_DOUBLE_EQ(t.engine.player(*t.engine.lastTextureId())->speed, 1.5);
     }},
    {"speed without value", "window.audioSetSpeed", Json::object(), true,
     [](AudioRequests&) { EXPECT_DOUBLE_EQ(pelk::store().state().audio.speed, 1.0); }},
    {"speed as a number",
     "window.audioSetSpeed",
     {{"speed", 1.5}},
     true,
     [](AudioRequests&) { EXPECT_DOUBLE_EQ(pelk::store().state().audio.speed, 1.0); }},
    {"volume",
     "window.audioSetVolume",
     {{"volume", "37.26"}},
     false,
     [](AudioRequests& t) {
         const auto clicks = t.sent("fact.click", "audio_volume");
         ASSERT_EQ(clicks.size(), 1u);
         // The reported volume is rounded to one decimal, so 37.26 becomes 37.3.
         EXPECT_EQ(clicks[0]["data"]["volume_new"], 37.3);
     }},
    {"volume as a number",
     "window.audioSetVolume",
     {{"volume", 37}},
     true,
     [](AudioRequests& t) { EXPECT_TRUE(t.sent("fact.click", "audio_volume").empty()); }},
    {"volume without value", "window.audioSetVolume", Json::object(), true,
     [](AudioRequests& t) { EXPECT_TRUE(t.sent("fact.click", "audio_volume").empty()); }},
    {"play", "window.audioPlay", Json::object(), false,
     [](AudioRequests& t) {
         // Playback is looked at only after 400 ms on the test clock, which leaves room for a
         // start that is not immediate.
         testenv::clock().advance(400);
         EXPECT_TRUE(t.engine.player(*t.engine.lastTextureId())->playing);
     }},
    {"pause", "window.audioPause", Json::object(), false,
     [](AudioRequests& t) { EXPECT_EQ(t.sent("fact.click", "audio_pause").size(), 1u); }},
    {"another file",
     "window.audioChanged",
     {{"t0", "1700000000000"}, {"fid", "f2"}},
     false,
     [](AudioRequests& t) {
         ASSERT_EQ(t.changes.size(), 1u);
         EXPECT_EQ(t.changes[0]["fid"], "f2");
         // t0 arrives as text and is held as a double. Thirteen digits lie well below 2^53, so the
         // exact comparison holds.
         EXPECT_EQ(pelk::toskReport().t0, 1700000000000.0);
         const auto params = t.sent("fact.baseParams");
         ASSERT_EQ(params.size(), 1u);
         EXPECT_EQ(params[0]["data"], (Json{{"video_entry_type", "originalWindow"}}));
     }},
    {"another file without t0",
     "window.audioChanged",
     {{"fid", "f2"}},
     true,
     [](AudioRequests& t) {
         // The fid is valid here, yet the missing t0 has to stop the request before the event and
         // the report go out.
         EXPECT_TRUE(t.changes.empty());
         EXPECT_TRUE(t.sent("fact.baseParams").empty());
     }},
    {"another file with t0 a number",
     "window.audioChanged",
     {{"t0", 5}, {"fid", "f2"}},
     true,
     [](AudioRequests& t) { EXPECT_TRUE(t.changes.empty()); }},
    {"another file with t0 not a number",
     "window.audioChanged",
     {{"t0", "now"}, {"fid", "f2"}},
     true,
     [](AudioRequests& t) { EXPECT_TRUE(t.changes.empty()); }},
};
TEST_P(AudioRequests, ActOnValidDataAndRefuseMissingOrMalformedValues) {
    const auto& c = GetParam();
    // The request runs while the arguments are evaluated, so its answer is verified before the
    // row's check looks at the effects.
    testenv::expectAnswered(request(c.event, c.data), c.refused);
    c.check(*this);
}

// No name generator is given, so rows are numbered; their names contain spaces, which GoogleTest
// does not accept in test names.
INSTANTIATE_TEST_SUITE_P(Table, AudioRequests, ::testing::ValuesIn(kAudioRequestCases));

// TEST_F on a parameterised fixture has no parameter, so GetParam() must not be called in this
// test.
TEST_F(AudioRequests, BroadcastsRunTheSameHandlersWithoutAnAnswer) {
    testenv::inboundBroadcast(shell, "window.audioSetSpeed", {{"speed", "1.5"}});
    EXPECT_DOUBLE_EQ(pelk::store().state().audio.speed, 1.5);
    EXPECT_FALSE(testenv::answeredAny(shell));
}

}  // namespace
