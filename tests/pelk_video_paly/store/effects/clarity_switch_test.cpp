/*
 * Checks how a change of clarity, origin or HDR setting travels from the effects to the engine,
 * the store, the saved preferences and the shell. The fixture's recording engine and host write to
 * one shared call list, which lets tests check the order of steps across both. The free-trial
 * tests add a cloud server with fixtures, and the last test runs the choice of a starting clarity
 * over a table, with its own shell and configuration for each case.
 */
#include "pelk_video_paly/store/effects/clarity_switch.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/find_current_resolution.h"
#include "pelk_video_paly/store/effects/video_user_inherit_manager.h"
#include "pelk_video_paly/store/video_actions.h"
#include "tests/pelk_video_paly/store/effects/recording_playback.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/support/wait_for.h"
#include "toolkit/core/singletons.h"
#include "toolkit/prefs/preferences.h"

using toolkit::Json;

namespace {

// Member order matters: the host is built from engine.calls, so the engine has to be declared
// before it.
class ClaritySwitch : public ::testing::Test {
protected:
    testenv::FakeShell shell;
    testenv::RecordingEngine engine;
    testenv::RecordingHost host{engine.calls};

    // Later expectations rest on these values: fid f1 appears in the reset call, the cookie text
    // a=1;b=2 in the default headers, and 103005 as b_from in the source options.
    void SetUp() override {
        pelk::store().dispatch(pelk::UpdateFileInfoAction{"dir9", "f1", "movie.mp4", "normal"});
        pelk::store().dispatch(pelk::UpdatePlayDataAction{std::nullopt, 0, 30, "a=1;b=2", std::nullopt});
        host.source.from = "103005";
    }
    void TearDown() override { shell.answerAll(); }

    // Gives nullopt both when nothing was saved under the key and when the saved options hold no
    // resolution, so a test can't tell these two apart.
    std::optional<std::string> remembered(const std::string& key) {
        auto options = testenv::waitFor(pelk::VideoUserInheritManager::instance().getUserSelectOptions(key));
        return options ? options->resolution : std::nullopt;
    }
};

TEST_F(ClaritySwitch, RemembersReopensWithDefaultHeadersAndMarksTheIndexPlaying) {
    // The choice is saved under the host's key, so the clarity can be read back under dir9
    // afterwards.
    host.key = "dir9";
    pelk::store().dispatch(pelk::UpdateVideoStateAction{std::nullopt, std::nullopt, false});
    testenv::waitFor(pelk::handleToggleDataSource(host, engine, 2, "http://127.0.0.1/v/2k.mp4", "2k",
                                                  std::nullopt, "hevc,h264"));

    EXPECT_EQ(remembered("dir9"), "2k");
    // The old subtitle and playback state go before the new address is set. The statistics option
    // follows the source and joins the formats and the clarity name passed in the call.
    const std::vector<std::string> order = {
        "removeSubtitle", "reset f1", "setDataSource http://127.0.0.1/v/2k.mp4",
        "setOption rw.instance.add_stat=supports_format=hevc,h264&quality=2k"};
    EXPECT_EQ(engine.calls, order);
    ASSERT_EQ(engine.sources.size(), 1u);
    // No headers were passed, so they're built from the cookie text in the store and the
    // configured site address as referer.
    const pelk::KestelOptions headers = {{"cookie", "a=1;b=2"}, {"referer", pelk::Config::pelkUrl()}};
    EXPECT_EQ(engine.sources[0].headers, headers);
    EXPECT_TRUE(engine.sources[0].isPosition);
    // The source's own options carry a longer text under the same key that the later setOption
    // call uses. Here b_from comes from the host's source, while b_type and b_stype stay empty.
    EXPECT_EQ(engine.sources[0].options.at("rw.instance.add_stat"),
              "b_type=&b_stype=&b_from=103005&b_module=8&ks_enable_copy_out_buf=1");
    const auto& video = pelk::store().state().video;
    EXPECT_EQ(video.defaultIdx, 2);
    EXPECT_TRUE(video.isPlaying);
    EXPECT_EQ(video.fid, "f1");
}

TEST_F(ClaritySwitch, WithoutFormatsOrKeyTheOptionMapTextStandsAndNothingIsRemembered) {
    const pelk::KestelOptions given = {{"cookie", "x=1"}};
    testenv::waitFor(
        pelk::handleToggleDataSource(host, engine, 1, "http://127.0.0.1/v/high.mp4", "high", given, ""));
    // An empty format list means no setOption call follows the source, so the text given in the
    // source's option map isn't replaced.
    EXPECT_TRUE(engine.optionsSet.empty());
    // Headers passed by the caller are used as they are; the store's cookie a=1;b=2 isn't mixed
    // in.
    EXPECT_EQ(engine.sources.at(0).headers, given);
    EXPECT_FALSE(remembered("dir9"));
}

TEST_F(ClaritySwitch, BusinessOriginReachesShellSourceAndEngine) {
    // One call has to update three places, checked in turn below: the host's source for later
    // reopenings, the running engine's option, and the shell's base parameters.
    testenv::waitFor(pelk::updateBusinessType(host, engine, "103003"));
    EXPECT_EQ(host.source.from, "103003");
    EXPECT_EQ(engine.optionsSet.at("rw.instance.add_stat"), "b_from=103003");
    const auto params = shell.requests("fact.baseParams");
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0]["data"]["data"], (Json{{"b_from", "103003"}}));
}

TEST_F(ClaritySwitch, HdrSwitchSavesSetsTheEngineAndReopensTheCurrentClarityUnlessTold) {
    // The reopening needs an entry with an address in the store's play data; this one, at index 0,
    // supplies the address expected in the last engine call.
    pelk::VideoList high;
    high.resolution = "high";
    high.videoInfo = pelk::VideoInfo();
    high.videoInfo->url = "http://127.0.0.1/v/high.mp4";
    pelk::store().dispatch(
        pelk::UpdatePlayDataAction{std::vector<pelk::VideoList>{high}, 0, 0, "c=1", std::nullopt});
    pelk::VideoUserSettingManager settings("u1");

    // The final false suppresses the reopening, so the global option is the only engine call.
    testenv::waitFor(pelk::handleHDRSwitch(host, engine, settings, false, false));
    EXPECT_FALSE(testenv::waitFor(settings.setting())->enableShowHDREnhancement);
    EXPECT_EQ(engine.calls,
              std::vector<std::string>{"setGlobalOption rw.instance.enable_hdr_enhancement_auto=0"});

    // Drops the first switch's call so that front() below is the first call of the second switch.
    engine.calls.clear();
    testenv::waitFor(pelk::handleHDRSwitch(host, engine, settings, true));
    // Runs work still posted after the task has ended, so the calls of the reopening are in the
    // list before it's read.
    toolkit::drainPosted();
    EXPECT_TRUE(testenv::waitFor(settings.setting())->enableShowHDREnhancement);
    ASSERT_FALSE(engine.calls.empty());
    // The option comes first and the source last, so the reopened video starts with the new HDR
    // setting already in the engine.
    EXPECT_EQ(engine.calls.front(), "setGlobalOption rw.instance.enable_hdr_enhancement_auto=1");
    EXPECT_EQ(engine.calls.back(), "setDataSource http://127.0.0.1/v/high.mp4");
    // Reads the raw preference as well, which shows that the setting was written out and not just
    // kept in the settings object. The key is the manager's "u1" followed by "-user-setting".
    auto stored = testenv::waitFor(toolkit::Preferences::getInstance())->getString("u1-user-setting");
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find(R"("enableShowHDREnhancement":true)"), std::string::npos);
}

TEST_F(ClaritySwitch, FreeTrialClarityIsRequestedThenPlayed) {
    testenv::CloudEnv cloud;
    cloud.installFixtures();
    // The whole path runs here: a play request to the cloud server, an answer from the fixtures,
    // then the switch to the address found in it.
    auto outcome = testenv::runOnCloud(pelk::handleFreeLimit(host, engine, 0, "drive_v1"));
    ASSERT_TRUE(outcome->succeeded());
    const auto plays = cloud.server.requestsTo("/1/clouddrive/file/v2/play");
    ASSERT_EQ(plays.size(), 1u);
    // The request has to state the free_limit right; indexOf gives -1 when the text is absent.
    EXPECT_NE(plays[0].body.indexOf(R"("use_right":"free_limit")"), -1);
    // Stops the test before back() is called on an empty vector, which would be undefined
    // behaviour.
    ASSERT_FALSE(engine.sources.empty());
    EXPECT_EQ(engine.sources.back().url, cloud.server.baseUrl() + "/media/drive_super.mp4");
    const auto params = shell.requests("fact.baseParams");
    ASSERT_FALSE(params.empty());
    EXPECT_EQ(params[0]["data"]["data"].dump(),
              R"({"quality":"super","quality_status":"success","supports_format":"h264"})");
}

// A missing answer isn't an error for the caller: the task still succeeds, and the engine gets no
// call at all, so whatever was playing isn't interrupted.
TEST_F(ClaritySwitch, FreeTrialWithoutAnAnswerChangesNothing) {
    testenv::CloudEnv cloud;
    cloud.installFixtures();
    auto outcome = testenv::runOnCloud(pelk::handleFreeLimit(host, engine, 0, "drive_v3"));
    ASSERT_TRUE(outcome->succeeded());
    EXPECT_TRUE(engine.calls.empty());
}

// By default the entry can be taken: it's accessible and has an address. Cases switch off one of
// the two to show that either alone rules an entry out.
pelk::VideoList offered(const std::string& id, bool accessable = true, std::string url = "http://h/v") {
    pelk::VideoList entry;
    entry.resolution = id;
    entry.accessable = accessable;
    entry.videoInfo = pelk::VideoInfo();
    entry.videoInfo->url = url;
    return entry;
}

// With 4k remembered and high, super and 2k offered, 2k is the nearest level below and
// inherit_type is "1"; an exact hit gives "0". When nothing at or below 4k is offered, the data's
// default is returned with type "2" and an empty inherited_quality.
TEST(FindCurrentResolution, RememberedLevelOrTheNearestLowerOneOffered) {
    struct Case {
        const char* name;
        std::optional<std::string> remembered;
        bool inheritSwitch;
        std::vector<pelk::VideoList> list;
        std::optional<std::string> expected;
        Json stat;  // null: no statistic
    };
    const std::vector<Case> cases = {
        {"lower level taken",
         "4k",
         true,
         {offered("high"), offered("super"), offered("2k")},
         "2k",
         Json{{"inherited_quality", "2k"}, {"target_quality", "4k"}, {"inherit_type", "1"}}},
        {"exact level",
         "4k",
         true,
         {offered("high"), offered("4k")},
         "4k",
         Json{{"inherited_quality", "4k"}, {"target_quality", "4k"}, {"inherit_type", "0"}}},
        {"only higher levels",
         "4k",
         true,
         {offered("ai"), offered("dolby_vision")},
         "normal",
         Json{{"inherited_quality", ""},
              {"target_quality", "4k"},
              {"inherit_type", "2"},
              {"failure_reason", "0"}}},
        {"inaccessible and empty addresses are never taken",
         "4k",
         true,
         {offered("4k", false), offered("2k", true, ""), offered("low")},
         "low",
         Json{{"inherited_quality", "low"}, {"target_quality", "4k"}, {"inherit_type", "1"}}},
        {"switch off", "4k", false, {offered("4k")}, "normal", nullptr},
        {"nothing remembered", std::nullopt, true, {offered("4k")}, "normal", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use the key s_t. Without the reset, the 4k saved by earlier cases could still
        // be found in the last one, which expects nothing to be remembered.
        toolkit::Singletons::resetAll();
        testenv::FakeShell shell;
        auto config = std::make_shared<testenv::MapRemoteConfig>();
        config->values["flutter_inherit_resolution_enable"] = c.inheritSwitch;
        pelk::setRemoteConfig(config);
        if (c.remembered) {
            testenv::waitFor(pelk::VideoUserInheritManager::instance().saveUserSelectOptions(
                "s_t", std::nullopt, c.remembered));
        }
        pelk::V2PlayData data;
        // The fallback is set to a level that no case offers, so a result of "normal" can only
        // mean that no listed entry was chosen.
        data.defaultResolution = "normal";
        data.videoList = c.list;
        const Json biz = {{"file_id", "f1"}};
        EXPECT_EQ(testenv::waitFor(pelk::findCurrentResolution(data, "s_t", biz)), c.expected);
        const auto events = shell.requests("fact.event");
        // With the switch off or nothing remembered there was no attempt to inherit, so no
        // statistic may be sent, not even one reporting failure.
        if (c.stat.is_null()) {
            EXPECT_TRUE(events.empty());
        } else {
            ASSERT_EQ(events.size(), 1u);
            Json expected = {{"c", "quality"}, {"d", "inherit"}};
            for (const auto& [k, v] : c.stat.items()) expected[k] = v;
            expected["file_id"] = "f1";
            EXPECT_EQ(events[0]["data"]["arg1"], "quality_inherit");
            EXPECT_EQ(events[0]["data"]["data"].dump(), expected.dump());
        }
        shell.answerAll();
    }
}

}  // namespace
