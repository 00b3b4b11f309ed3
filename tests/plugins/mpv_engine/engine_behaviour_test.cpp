/*
 * Runs the same checks against two engines, the simulated one and the one on libmpv, so that code
 * tested on the first can count on the second. Calls go in through the fixture as channel methods
 * with a texture id, and answers come back as recorded events that the tests wait for. A player is
 * created, used, disposed and then has its extend channel released, in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/plugins/mpv_engine/engine_fixture.h"
#include "tests/plugins/mpv_engine/test_media.h"
#include "toolkit/core/errors.h"
#include "toolkit/texture/texture_registry.h"

using enginetest::EngineFixture;
using enginetest::EngineKind;
using toolkit::Json;

namespace {

// The behaviour the kit relies on, whichever engine answers.
class EngineBehaviour : public ::testing::TestWithParam<EngineKind> {
protected:
    EngineBehaviour() : f(GetParam().make()) {}

    Json id(std::int64_t textureId) { return Json{{"textureId", textureId}}; }
    // Asks the engine directly, without the channel call "position", so the two can be compared.
    std::int64_t position(std::int64_t textureId) { return f.engine().enginePositionMs(textureId); }

    EngineFixture f;
};

// mpv knows the length to the frame; a container may round it by a frame or two.
constexpr std::int64_t kSlackMs = 100;

}  // namespace

TEST_P(EngineBehaviour, PlaysThroughPausesSeeksAndCompletesWithoutAPauseAfterTheEnd) {
    const auto player = f.create(testmedia::clips().clip);
    const auto init = f.waitForEvent("initialized");
    ASSERT_TRUE(init["duration"].is_number_integer());
    EXPECT_NEAR(init["duration"].get<std::int64_t>(), testmedia::kClipMs, kSlackMs);
    EXPECT_EQ(init["width"], testmedia::kClipWidth);
    EXPECT_EQ(init["height"], testmedia::kClipHeight);

    f.call("play", id(player));
    const auto first = f.waitForEvent("firstFrame");
    EXPECT_EQ(first["width"], testmedia::kClipWidth);
    EXPECT_EQ(first["height"], testmedia::kClipHeight);
    auto& textures = toolkit::TextureRegistry::instance();
    // The event alone does not prove a picture, so this waits until the registry holds a frame for
    // the texture.
    f.runUntil([&] { return !textures.latestFrame(player).isNull(); });
    f.runUntil([&] { return position(player) > 300; });
    EXPECT_GT(f.call("position", id(player)).get<std::int64_t>(), 0);

    f.call("pause", id(player));
    f.waitForEvent("onPause");
    // Marks how many events there are so far. The waits below start from here, so an earlier event
    // of the same kind cannot satisfy them.
    const auto paused = f.events.size();
    f.call("seekTo", Json{{"textureId", player}, {"location", 2000}});
    f.waitForEvent("bufferingEnd", paused);
    EXPECT_NEAR(position(player), 2000, kSlackMs);
    EXPECT_NEAR(f.call("position", id(player)).get<std::int64_t>(), 2000, kSlackMs);

    f.call("play", id(player));
    f.waitForEvent("onStart", paused);
    f.runUntil([&] { return position(player) > 2100; });
    f.waitForEvent("completed", paused);
    // Whatever the engine still had to say about the end has arrived once a call
    // made after it is answered.
    f.call("getOption", Json{{"textureId", player}, {"key", "rw.instance.cache_key"}, {"param", ""}});
    const auto kinds = f.kinds();
    const auto end = std::find(kinds.begin(), kinds.end(), "completed");
    // Counted from the first "completed" on: it comes exactly once and no "onPause" follows it.
    EXPECT_EQ(std::count(end, kinds.end(), "completed"), 1);
    EXPECT_EQ(std::count(end, kinds.end(), "onPause"), 0);

    // Played again from the end, it starts over.
    f.call("play", id(player));
    // The position was at the end of the clip, so a value under 1000 can only come from a fresh
    // start.
    f.runUntil([&] { return position(player) < 1000; });

    f.call("dispose", id(player));
    // Disposing sends two last events, the statistics first and then the destruction.
    f.runUntil([&] { return f.extendEvents.size() >= 2; });
    EXPECT_EQ(f.extendEvents[0]["event"], "onStat");
    EXPECT_TRUE(f.extendEvents[0]["play_time"].is_number_integer());
    EXPECT_EQ(f.extendEvents[1]["event"], "onDestroy");
    EXPECT_FALSE(textures.isRegistered(player));
    EXPECT_THROW(f.call("play", id(player)), toolkit::PlatformException);
    // The extend channel outlives the player, as it still carried those last events, and so is
    // released separately.
    f.call("releaseExtendChannel", id(player));
}

TEST_P(EngineBehaviour, ASeekRightAfterInitializedLandsWhereAsked) {
    const auto player = f.create(testmedia::clips().clip);
    f.waitForEvent("initialized");
    f.call("seekTo", Json{{"textureId", player}, {"location", 1500}});
    f.call("play", id(player));
    f.runUntil([&] { return position(player) >= 1500; });
    // The upper bound leaves 500 ms for playback that goes on between the seek and this check; a
    // seek that was ignored would not stop at 1500 on its way but overshooting far would fail.
    EXPECT_LT(position(player), 1500 + 500);
    f.call("dispose", id(player));
    f.call("releaseExtendChannel", id(player));
}

TEST_P(EngineBehaviour, TwentyPlayersCreatedAndDestroyedInARowLeaveNothingBehind) {
    auto& textures = toolkit::TextureRegistry::instance();
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 20; ++i) {
        const auto player = f.create(testmedia::clips().clip);
        ids.push_back(player);
        f.waitForEvent("initialized");
        f.call("dispose", id(player));
        f.call("releaseExtendChannel", id(player));
    }
    // A set drops duplicates, so a size of 20 means no id was given out twice, although each
    // player was gone before the next came.
    EXPECT_EQ(std::set<std::int64_t>(ids.begin(), ids.end()).size(), 20u);
    for (const auto player : ids) EXPECT_FALSE(textures.isRegistered(player));
}

// Every test above runs once per engine, and the name becomes the suffix, as in
// Engines/EngineBehaviour and then the test name with /Sim or /Mpv.
INSTANTIATE_TEST_SUITE_P(Engines, EngineBehaviour,
                         ::testing::Values(EngineKind{"Sim", &enginetest::simHarness},
                                           EngineKind{"Mpv", &enginetest::mpvHarness}),
                         [](const ::testing::TestParamInfo<EngineKind>& kind) { return kind.param.name; });
