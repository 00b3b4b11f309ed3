/*
 * Checks how the process-wide channel turns command-line arguments into getter values, an
 * environment choice and a media record. initArgs parses the list, calls the launch hook, selects
 * the environment and then builds the media record; a recording hook captures what was visible at
 * the launch. The fixture installs a fresh hook before each test and clears the environment
 * afterwards, because hook, environment, arguments and channel are shared by tests in one process.
 */
#include "pelk_video_paly/electron_channel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pelk_video_paly/args.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/store/effects/playback_hooks.h"
#include "toolkit/core/errors.h"

namespace {

using pelk::electronChannel;
using toolkit::Json;

const std::vector<std::string> kMedia = {"--playerId=p1", "--type=t", "--subType=s", "--from=f"};

std::vector<std::string> withMedia(std::vector<std::string> extra) {
    extra.insert(extra.end(), kMedia.begin(), kMedia.end());
    return extra;
}

// Stands in for the real launch. It stores the arguments and the current environment before it
// throws, so a failing launch is recorded as well.
class RecordingLaunch : public pelk::PlaybackHooks {
public:
    void launch(const Json& launchArgs) override {
        launched.push_back(launchArgs);
        envAtLaunch = pelk::Config::env();
        if (failure) throw toolkit::TypeError(failure);
    }
    const char* failure = nullptr;
    std::vector<Json> launched;
    pelk::Env envAtLaunch;
};

class ElectronChannelTest : public ::testing::Test {
protected:
    void SetUp() override { pelk::setPlaybackHooks(hooks); }
    // Without this reset, the environment chosen by one test would still be active when a later
    // one expects production at its launch.
    void TearDown() override { pelk::Config::setEnv(std::nullopt); }
    std::shared_ptr<RecordingLaunch> hooks = std::make_shared<RecordingLaunch>();
};

TEST_F(ElectronChannelTest, GettersReadTheLaunchArgumentsWithTheirDefaults) {
    electronChannel().initArgs(kMedia);
    const auto& ec = electronChannel();
    EXPECT_TRUE(ec.isVideo());
    EXPECT_FALSE(ec.isAudio());
    EXPECT_EQ(ec.audioMode(), std::nullopt);
    EXPECT_EQ(ec.appVersion(), "unknown");
    EXPECT_EQ(ec.plexid(), std::nullopt);
    EXPECT_EQ(ec.uid(), std::nullopt);
    EXPECT_EQ(ec.pr(), "trovpro");
    EXPECT_EQ(ec.fr(), "pc");
    EXPECT_EQ(ec.kestelPath(), std::nullopt);
    EXPECT_EQ(ec.kestelVersion(), "");
    EXPECT_EQ(ec.appChannel(), "");
    EXPECT_EQ(ec.subVersion(), "");
    EXPECT_EQ(ec.flutterVersion(), "3.7.3.0-231208155851");
}

TEST_F(ElectronChannelTest, GettersReturnGivenValues) {
    electronChannel().initArgs(withMedia({"--audioMode=simple", "--appVersion=3.1", "--plexid=d", "--uid=u",
                                          "--pr=x", "--fr=mac", "--kestelPath=/k", "--kestelVersion=2",
                                          "--appChannel=c", "--subVersion=s2", "--flutterVersion=9"}));
    const auto& ec = electronChannel();
    EXPECT_EQ(ec.audioMode(), "simple");
    EXPECT_EQ(ec.appVersion(), "3.1");
    EXPECT_EQ(ec.plexid(), "d");
    EXPECT_EQ(ec.uid(), "u");
    EXPECT_EQ(ec.pr(), "x");
    EXPECT_EQ(ec.fr(), "mac");
    EXPECT_EQ(ec.kestelPath(), "/k");
    EXPECT_EQ(ec.kestelVersion(), "2");
    EXPECT_EQ(ec.appChannel(), "c");
    EXPECT_EQ(ec.subVersion(), "s2");
    EXPECT_EQ(ec.flutterVersion(), "9");
}

TEST_F(ElectronChannelTest, OnlyTheExactActionAudioMakesAnAudioWindow) {
    struct Case {
        std::vector<std::string> arguments;
        bool audio;
    };
    for (const auto& c : std::vector<Case>{{{"--action=audio"}, true},
                                           {{"--action=Audio"}, false},
                                           {{"--action=video"}, false},
                                           {{}, false}}) {
        // The arguments are assigned straight to the shared Args, so no media keys are needed and
        // no launch runs; the getters follow the new value at once.
        pelk::Args args;
        args.parse(c.arguments);
        pelk::args() = args;
        EXPECT_EQ(electronChannel().isAudio(), c.audio) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(electronChannel().isVideo(), !c.audio);
    }
}

TEST_F(ElectronChannelTest, InitArgsLaunchesThenSelectsTheEnvironmentThenBuildsTheMedia) {
    electronChannel().initArgs(withMedia({"--env=pre", "--uid=u1", "--action=audio"}));
    ASSERT_EQ(hooks->launched.size(), 1u);
    EXPECT_EQ(hooks->launched[0]["uid"], "u1");
    EXPECT_EQ(hooks->launched[0]["playerId"], "p1");
    // The hook saw production although --env=pre was given, which proves that the environment is
    // switched only after the launch.
    EXPECT_EQ(hooks->envAtLaunch, pelk::Config::production());
    EXPECT_EQ(pelk::Config::env(), pelk::Config::preRelease());
    EXPECT_EQ(electronChannel().mediaSource().playerId, "p1");
    EXPECT_TRUE(electronChannel().mediaSource().isAudio);
}

TEST_F(ElectronChannelTest, AMissingMediaKeyLeavesNoMediaRecord) {
    EXPECT_THROW(electronChannel().initArgs({"--env=daily", "--type=t", "--subType=s", "--from=f"}),
                 toolkit::TypeError);
    // An earlier test in the same process may have built a record, so initArgs has to drop the old
    // one even when it fails.
    EXPECT_FALSE(electronChannel().hasMediaSource());
    EXPECT_THROW((void)electronChannel().mediaSource(), std::logic_error);
}

TEST_F(ElectronChannelTest, AFailedLaunchKeepsProduction) {
    hooks->failure = "playerId missing";
    // The media keys are missing too, and that would also give a TypeError. The production check
    // below tells the two apart: by the time the media is built, daily would already be selected.
    EXPECT_THROW(electronChannel().initArgs({"--env=daily"}), toolkit::TypeError);
    EXPECT_EQ(pelk::Config::env(), pelk::Config::production());
    EXPECT_FALSE(electronChannel().hasMediaSource());
}

TEST_F(ElectronChannelTest, ABadEscapeStopsBeforeTheLaunch) {
    // %g0 is not a valid percent escape because g is no hex digit, so parsing fails before the
    // hook runs or the environment changes.
    EXPECT_THROW(electronChannel().initArgs(withMedia({"--env=pre", "--x=%g0"})), toolkit::FormatError);
    EXPECT_TRUE(hooks->launched.empty());
    EXPECT_EQ(pelk::Config::env(), pelk::Config::production());
}

}  // namespace
