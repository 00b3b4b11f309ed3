/*
 * Checks how a viewer's choice of clarity, audio and subtitle track is remembered per key,
 * controlled by remote configuration and reported. The manager keeps the choices as one JSON map
 * in a single preference, and the tests write or read that text directly to see both sides of it.
 * The manager and the remote switches hold state for the life of the process, so a test needs
 * fresh singletons and has to store its values before the first lookup.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "pelk_video_paly/store/effects/remote_config.h"
#include "pelk_video_paly/store/effects/video_user_inherit_cms.h"
#include "pelk_video_paly/store/effects/video_user_inherit_manager.h"
#include "pelk_video_paly/store/effects/video_user_inherit_stat.h"
#include "tests/pelk_video_paly/store/effects/recording_playback.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "toolkit/core/singletons.h"
#include "toolkit/json/json_parse.h"
#include "toolkit/prefs/preferences.h"

using pelk::UserInheritTrackInfo;
using pelk::VideoUserInheritManager;
using pelk::VideoUserInheritOptions;
using toolkit::Json;

namespace {

std::shared_ptr<toolkit::Preferences> inheritPrefs() {
    return testenv::waitFor(toolkit::Preferences::getInstance());
}

// Gives JSON null when nothing is stored, so a comparison fails plainly instead of reading an
// empty optional.
Json storedInheritMap() {
    auto text = inheritPrefs()->getString("user-select-options");
    return text ? toolkit::parseJson(*text) : Json(nullptr);
}

UserInheritTrackInfo track(std::optional<std::string> title, std::optional<std::string> language) {
    return UserInheritTrackInfo{std::move(title), std::move(language)};
}

TEST(VideoUserInheritManager, StoredChoicesAreSeenByTheFirstLookUpOfTheProcess) {
    const Json stored = {
        {"s1_t1", {{"resolution", "4k"}, {"audioTrack", nullptr}, {"subtitleTrack", nullptr}}},
        {"broken", 5}};
    // Stored before the manager is first used, since its first lookup is what reads the
    // preference.
    ASSERT_TRUE(testenv::waitFor(inheritPrefs()->setString("user-select-options", stored.dump())));

    auto found = testenv::waitFor(VideoUserInheritManager::instance().getUserSelectOptions("s1_t1"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->resolution, "4k");
    // A stored entry that is not an object is treated as absent and does not spoil its neighbour.
    // A missing key finds nothing either.
    EXPECT_FALSE(testenv::waitFor(VideoUserInheritManager::instance().getUserSelectOptions("broken")));
    EXPECT_FALSE(testenv::waitFor(VideoUserInheritManager::instance().getUserSelectOptions(std::nullopt)));
}

TEST(VideoUserInheritManager, SavesMergeUnderOneKeyAndKeepStoredKeys) {
    const Json stored = {
        {"old", {{"resolution", "high"}, {"audioTrack", nullptr}, {"subtitleTrack", nullptr}}}};
    ASSERT_TRUE(testenv::waitFor(inheritPrefs()->setString("user-select-options", stored.dump())));
    auto& manager = VideoUserInheritManager::instance();

    // Each save passes one choice and leaves the others out. A left out value means no change, so
    // the third call keeps both the 2k and the English track.
    testenv::waitFor(manager.saveUserSelectOptions("dir1", std::nullopt, "2k"));
    testenv::waitFor(manager.saveUserSelectOptions("dir1", track("English", "eng")));
    testenv::waitFor(
        manager.saveUserSelectOptions("dir1", std::nullopt, std::nullopt, track(std::nullopt, "chi")));
    testenv::waitFor(toolkit::Preferences::getInstance());

    // The old entry was never loaded by this test, so its survival shows that a save reads the
    // stored map before writing. It also stays first, as the texts are compared with their order.
    const Json expected = {
        {"old", {{"resolution", "high"}, {"audioTrack", nullptr}, {"subtitleTrack", nullptr}}},
        {"dir1",
         {{"resolution", "2k"},
          {"audioTrack", {{"title", "English"}, {"language", "eng"}}},
          {"subtitleTrack", {{"title", nullptr}, {"language", "chi"}}}}},
    };
    EXPECT_EQ(storedInheritMap().dump(), expected.dump());
}

// A placeholder or empty title rejects the whole track, even with a usable language. With nothing
// else to save no entry is made, and the preference itself is not created.
TEST(VideoUserInheritManager, UnknownTrackTitlesAreNeverRemembered) {
    auto& manager = VideoUserInheritManager::instance();
    for (const char* title : {"und", "unknow", ""}) {
        SCOPED_TRACE(title);
        testenv::waitFor(manager.saveUserSelectOptions("k", track(title, "eng")));
        testenv::waitFor(manager.saveUserSelectOptions("k", std::nullopt, std::nullopt, track(title, "eng")));
        EXPECT_FALSE(testenv::waitFor(manager.getUserSelectOptions("k")));
        EXPECT_FALSE(inheritPrefs()->containsKey("user-select-options"));
    }
}

TEST(VideoUserInheritManager, StoredValueOfTheWrongKindKeepsWhatWasReadAndIsReported) {
    // Entries are read in order and reading stops at the number in b. So a is kept, c is never
    // reached, and the lookups still finish normally while one error is reported aside.
    const std::string text = R"({"a":{"resolution":"super"},"b":{"resolution":7},"c":{"resolution":"low"}})";
    ASSERT_TRUE(testenv::waitFor(inheritPrefs()->setString("user-select-options", text)));
    auto& manager = VideoUserInheritManager::instance();
    EXPECT_TRUE(testenv::waitFor(manager.getUserSelectOptions("a")));
    EXPECT_FALSE(testenv::waitFor(manager.getUserSelectOptions("c")));
    EXPECT_EQ(testenv::takeUncaughtErrors().size(), 1u);
}

TEST(VideoUserInheritOptions, TextFormsWriteAbsentValuesAsNull) {
    VideoUserInheritOptions options{"4k", track("English", std::nullopt), std::nullopt};
    // Inside the brackets the language comes before the title, so a track with just a title reads
    // null:English.
    EXPECT_EQ(options.toString(), "res:4k audio:[null:English] subtitle:null");
    // A value of the wrong kind throws here and is not converted to text or dropped.
    EXPECT_THROW(UserInheritTrackInfo::fromJson(Json{{"title", 1}}), toolkit::TypeError);
    EXPECT_THROW(VideoUserInheritOptions::fromJson(Json{{"audioTrack", "x"}}), toolkit::TypeError);
}

TEST(VideoUserInheritCMS, LanguageGroupsComeFromTheRemoteMapOrTheDefaults) {
    struct Case {
        const char* name;
        Json remote;
        std::vector<std::vector<std::string>> expected;
    };
    const auto defaults = pelk::VideoUserInheritCMS::defaultLanguageGroups();
    // The remote map is taken whole or not at all. One number in a list discards the valid name
    // beside it and gives the defaults. The case with z before a shows that groups keep the order
    // of the map and are not sorted.
    const std::vector<Case> cases = {
        {"absent", nullptr, defaults},
        {"empty map", Json::object(), defaults},
        {"one group", Json{{"zh", {"中文", "Chinese"}}}, {{"中文", "Chinese"}}},
        {"in map order", Json{{"z", {"b"}}, {"a", {"a"}}}, {{"b"}, {"a"}}},
        {"a number in a list", Json{{"zh", {"中文", 3}}}, defaults},
        {"a value that is not a list", Json{{"zh", "中文"}}, defaults},
        {"not a map", Json::array({Json::array({"x"})}), defaults},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Groups and configuration of the previous case would otherwise carry over. The reset
        // comes before this case's configuration is installed so that it cannot remove it.
        toolkit::Singletons::resetAll();
        auto config = std::make_shared<testenv::MapRemoteConfig>();
        // A null case leaves the key out entirely, which tests an absent value and not a stored
        // null.
        if (!c.remote.is_null()) config->values["flutter_inherit_match_lanague"] = c.remote;
        pelk::setRemoteConfig(config);
        EXPECT_EQ(pelk::VideoUserInheritCMS::inheritMatchLanguageGroup(), c.expected);
    }
    // Guards the index below: the English group is the fourth of five.
    ASSERT_EQ(defaults.size(), 5u);
    EXPECT_EQ(defaults[3].front(), "English");
}

TEST(VideoUserInheritCMS, SwitchesDefaultOnAndAreReadOncePerProcess) {
    auto config = std::make_shared<testenv::MapRemoteConfig>();
    config->values["flutter_inherit_audio_enable"] = false;
    pelk::setRemoteConfig(config);
    // No value is set for the resolution, so it is on by default. These first two reads also fix
    // both answers.
    EXPECT_TRUE(pelk::VideoUserInheritCMS::enableInheritResolution());
    EXPECT_FALSE(pelk::VideoUserInheritCMS::enableInheritAudio());
    // The configuration object is shared with the code under test, so these changes do reach it;
    // the answers stay the same because they were kept from the first read.
    config->values["flutter_inherit_audio_enable"] = true;
    config->values["flutter_inherit_resolution_enable"] = false;
    EXPECT_FALSE(pelk::VideoUserInheritCMS::enableInheritAudio());
    EXPECT_TRUE(pelk::VideoUserInheritCMS::enableInheritResolution());
}

TEST(VideoUserInheritStat, FixedEntriesThenTheCallersThenTheBusinessArguments) {
    testenv::FakeShell shell;
    pelk::VideoUserInheritStat::inheritResolution(
        Json{{"inherited_quality", "2k"}, {"target_quality", "4k"}, {"inherit_type", "1"}},
        Json{{"is_collection", "0"}, {"file_id", "f1"}});
    const auto& sent = shell.sent();
    // Must hold before the first element is read, and it also rules out a second report.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message["event"], "fact.event");
    const Json expected = {{"arg1", "quality_inherit"},
                           {"data",
                            {{"c", "quality"},
                             {"d", "inherit"},
                             {"inherited_quality", "2k"},
                             {"target_quality", "4k"},
                             {"inherit_type", "1"},
                             {"is_collection", "0"},
                             {"file_id", "f1"}}}};
    // Compared as text, so the order counts too: the fixed c and d, then the three qualities of
    // the caller, then the business arguments.
    EXPECT_EQ(sent[0].message["data"].dump(), expected.dump());
    shell.answerAll();
}

}  // namespace
