/*
 * Checks the barrage settings and the controller that applies them to a wall. Settings are read
 * from the preferences once, when the manager is first used, and the load finishes when posted
 * work is drained. Controllers combine those settings with the player's own switch, keep the
 * playback state and pass part of it on to the wall. A recording wall takes the place of the real
 * one, so tests can compare the calls that reach it with the state the controller keeps.
 */
#include "vell_video_plugin/component/barrage/barrage_controller.h"

#include <gtest/gtest.h>

#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "tests/vell_video_plugin/component/recording_barrage_wall.h"
#include "toolkit/core/singletons.h"
#include "toolkit/prefs/preferences.h"
#include "vell_video_plugin/component/barrage/barrage_config_manager.h"

using namespace vell;
using toolkit::Json;

namespace {

class BarrageControllerTest : public ::testing::Test {
protected:
    BarrageControllerTest() {
        setBarrageWallFactory([this](const BarrageConfig&) {
            auto w = std::make_unique<testkit::RecordingBarrageWall>();
            // Remembers the latest wall built. Ownership goes to the caller of the factory, so
            // this pointer must not be used once that owner is gone.
            wall = w.get();
            return w;
        });
    }
    // The factory captures this fixture, so it has to be replaced before the fixture is destroyed.
    ~BarrageControllerTest() override { setBarrageWallFactory({}); }

    // Stores the preference values, then loads the settings.
    void store(const Json& values) {
        auto prefs = testenv::waitFor(toolkit::Preferences::getInstance());
        for (const auto& [k, v] : values.items()) testenv::waitFor(prefs->set(k, v));
        // First use starts the load, so the preferences must already be written at this point.
        // Draining then lets the load finish.
        BarrageConfigManager::instance();
        toolkit::drainPosted();
    }
    std::vector<std::int64_t> attachEventsDuring(BarrageController& c, const std::function<void()>& fn) {
        std::vector<std::int64_t> ids;
        const auto id = c.on("attachController", [&](const BarrageEvent& e) { ids.push_back(e.attachId); });
        fn();
        // The handler refers to the local list, so it must be removed before returning. This also
        // keeps later events out of the result.
        c.off(id);
        return ids;
    }

    testkit::RecordingBarrageWall* wall = nullptr;
};

}  // namespace

TEST_F(BarrageControllerTest, SettingsLoadOnceWithDefaultsForWhatIsMissing) {
    // A stored config is not merged with the defaults: with just fontSize present, alpha stays
    // empty instead of becoming 0.85.
    const struct {
        Json stored;
        std::optional<BarrageShowConfig> expected;
    } cases[] = {
        {Json::object(), BarrageShowConfig::makeDefault()},
        {Json{{"key_barrage_config", ""}}, BarrageShowConfig::makeDefault()},
        {Json{{"key_barrage_config", R"({"fontSize": 20})"}}, BarrageShowConfig{std::nullopt, 20.0}},
    };
    for (const auto& c : cases) {
        // The settings load only once per instance, so without this reset the later cases would
        // still see the first result.
        toolkit::Singletons::resetAll();
        toolkit::Preferences::useInMemory();
        store(c.stored);
        EXPECT_EQ(BarrageConfigManager::instance().showConfig(), c.expected) << c.stored.dump();
    }
}

TEST_F(BarrageControllerTest, AnUnreadableStoredConfigLeavesItEmptyAndIsReported) {
    store(Json{{"key_barrage_config", R"({"alpha": "high"})"}, {"key_barrage_switch", false}});
    // Text is not accepted for alpha, and the failed config is left empty instead of falling back
    // to the defaults. The switch stored beside it is still honoured.
    EXPECT_FALSE(BarrageConfigManager::instance().showConfig().has_value());
    EXPECT_FALSE(BarrageConfigManager::instance().isBarrageEnable());
    EXPECT_EQ(testenv::takeUncaughtErrors().size(), 1u);
}

TEST_F(BarrageControllerTest, EnableRuleFollowsTheRememberFlag) {
    // With remember off the player's switch decides, a missing one counts as off, and the stored
    // switch is ignored: stored true with player false gives false. With remember on the stored
    // switch wins, so stored false with player true gives false. With nothing stored the result is
    // on, even against the player's false.
    const struct {
        Json stored;
        std::optional<bool> playerSwitch;
        bool enabled;
    } cases[] = {
        {Json{{"key_barrage_remember", false}, {"key_barrage_switch", true}}, false, false},
        {Json{{"key_barrage_remember", false}}, std::nullopt, false},
        {Json{{"key_barrage_remember", false}}, true, true},
        {Json{{"key_barrage_remember", true}, {"key_barrage_switch", false}}, true, false},
        {Json::object(), false, true},
    };
    for (const auto& c : cases) {
        toolkit::Singletons::resetAll();
        toolkit::Preferences::useInMemory();
        store(c.stored);
        EXPECT_EQ(BarrageController({25, c.playerSwitch}).isBarrageEnable(), c.enabled) << c.stored.dump();
    }
}

TEST_F(BarrageControllerTest, TheFirstControllerStartsTheLoadAndHasNoShowConfigYet) {
    BarrageController first({25, false});
    EXPECT_FALSE(first.barrageState().showConfig.has_value());
    EXPECT_TRUE(first.isBarrageEnable());  // unknown counts as on
    toolkit::drainPosted();
    // Built after the load has finished, so this controller has the settings from the start.
    EXPECT_EQ(BarrageController({25, false}).barrageState().showConfig, BarrageShowConfig::makeDefault());
}

TEST_F(BarrageControllerTest, TheNewestAttachedViewIsActive) {
    BarrageController c({25, false});
    EXPECT_EQ(attachEventsDuring(c,
                                 [&] {
                                     c.attachController(1);
                                     c.attachController(2);
                                     c.attachController(3);
                                 }),
              (std::vector<std::int64_t>{1, 2, 3}));
    // A detach announces the newest view that remains. Removing 2 therefore repeats 3, removing 3
    // falls back to 1, and removing the last one announces nothing.
    EXPECT_EQ(attachEventsDuring(c, [&] { c.detachController(2); }), (std::vector<std::int64_t>{3}));
    EXPECT_EQ(attachEventsDuring(c, [&] { c.detachController(3); }), (std::vector<std::int64_t>{1}));
    EXPECT_TRUE(attachEventsDuring(c, [&] { c.detachController(1); }).empty());
    // Runs the work posted during the test while the controller still exists.
    toolkit::drainPosted();
}

TEST_F(BarrageControllerTest, PlaybackFactsDriveTheWall) {
    BarrageController c({25, false});
    toolkit::drainPosted();
    EXPECT_FALSE(c.canPlay());
    c.updatePlayStatus();
    // The controller's status turns to play, but the wall is not told while canPlay() is false.
    EXPECT_TRUE(wall->calls.empty());
    EXPECT_EQ(c.barrageState().barrageStatus, BarrageStatus::play);
    c.pauseBarrage();
    c.playBarrage();
    c.setPlaySpeed(2.0);
    c.handleSeek(5000, true);
    c.updateTimeLine(7000, 120);
    c.resetBarrage();
    EXPECT_EQ(wall->calls, (std::vector<std::string>{"pause", "play", "updateSpeed 2.000000",
                                                     "updateTimeLine 5000 play", "reset"}));
    // The state follows the time line update to 7000, while the wall stays at the 5000 it received
    // from the seek. Only a seek moves the wall's line here.
    EXPECT_EQ(c.barrageState().timeLine, 7000);
    EXPECT_EQ(c.barrageState().duration, 120);
    EXPECT_EQ(c.barrageState().seekPos, 5000);
    EXPECT_EQ(c.barrageState().barrageStatus, BarrageStatus::reset);
    EXPECT_EQ(wall->line, 5000);  // the time line update leaves the wall alone
    std::optional<double> alpha;
    c.on("changeAlpha", [&](const BarrageEvent& e) { alpha = e.model->alpha; });
    c.changeAlpha(0.5);
    EXPECT_EQ(alpha, 0.5);
    // A level of 1 on the wall is enough to turn canPlay() true, so the controller asks the wall
    // afresh instead of keeping the earlier answer.
    wall->highLevel = 1;
    EXPECT_TRUE(c.canPlay());
    toolkit::drainPosted();
}

TEST(BarrageShowConfigJson, ReadsNumbersAndWritesNulls) {
    // The integer 1 is accepted as 1.0, and an explicit null reads the same as a missing key.
    EXPECT_EQ(BarrageShowConfig::fromJson(Json{{"alpha", 1}, {"speed", nullptr}}), (BarrageShowConfig{1.0}));
    EXPECT_THROW(BarrageShowConfig::fromJson(Json{{"alpha", "1"}}), toolkit::TypeError);
    // Unset fields are written as null and not left out, so the output has the same four keys
    // whatever is set.
    EXPECT_EQ((BarrageShowConfig{0.5}).toJson(),
              (Json{{"alpha", 0.5}, {"fontSize", nullptr}, {"areaRatio", nullptr}, {"speed", nullptr}}));
    EXPECT_EQ(
        BarrageShowConfig::makeDefault().toString(),
        "BarrageShowConfig{alpha: 0.850000, fontSize: 16.000000, areaRatio: 0.400000, speed: 1.000000}");
}
