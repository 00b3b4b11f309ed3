/*
 * Plays a fixture clip from end to end: the loader fetches play information from a test cloud
 * server, the controller creates a simulated engine player from it, and the player is compared
 * with the expected address, cookies and options. The steps depend on each other, since the
 * loader's result is the input of the creation. Finally the shell's messages are checked for
 * order.
 */
#include <gtest/gtest.h>

#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/video_play_info_loader.h"
#include "pelk_video_paly/utils/common_util.h"
#include "plugins/sim_engine/sim_engine.h"
#include "tests/pelk_video_paly/store/effects/loaded_clip_expectations.h"
#include "tests/pelk_video_paly/store/effects/recording_play_info_host.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/support/test_env.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

using toolkit::Json;

namespace {

// From the file id to the engine: what the loader found is what the engine is
// created with, and the shell's own cookie text never reaches it.
TEST(CloudPlaybackStart, TheEngineIsCreatedWithTheLoadedAddressScopedCookiesAndOptions) {
    plugins::SimEngine engine;
    testenv::FakeShell shell;
    testenv::CloudEnv cloud;
    cloud.installFixtures();
    // Two different cookie texts are in play: this one belongs to the shell, while sess=abc is
    // registered for the server's address.
    cloud.shell->cookieText = "login=shell-secret";
    pelk::service().setCookies(cloud.server.baseUrl(), "sess=abc");
    testenv::RecordingPlayInfoHost host;
    host.source.fid = "drive_v4";
    host.source.fileName = "第四集 归途.mp4";
    host.source.from = "103004";

    auto option = std::make_shared<pelk::VideoSwitchOption>();
    auto loaded = testenv::runOnCloud(pelk::initializeVideoPlayInfo(host, option));
    ASSERT_TRUE(loaded->succeeded());
    ASSERT_TRUE(loaded->value->info);
    const auto info = *loaded->value->info;

    // The creation is observed rather than awaited, because it finishes only as the test runs
    // posted work and moves the clock.
    auto created = probe::observe(
        pelk::kestelController().createVideo(host.source, pelk::kestelOptions(host.source), info));
    toolkit::drainPosted();
    testenv::clock().advance(100);
    ASSERT_TRUE(created->succeeded());
    ASSERT_TRUE(*created->value);

    const auto* p = engine.player(*engine.lastTextureId());
    ASSERT_NE(p, nullptr);
    testenv::expectCreatedForTheFixtureClip(
        *p, cloud.server.baseUrl(), "b_type=&b_stype=&b_from=103004&b_module=8&ks_enable_copy_out_buf=1");

    // Keeps just the start statistic and play_success, so other messages in between don't disturb
    // the comparison.
    std::vector<std::string> order;
    for (const auto& s : shell.sent()) {
        const auto& data = s.message["data"];
        // The contains check comes first because reading a missing key of a const Json isn't
        // allowed.
        if (data.contains("eventId") && data["eventId"] == "12002")
            order.push_back("12002 " + data["arg1"].get<std::string>());
        if (s.message["event"] == "fact.event" && data["arg1"] == "play_success")
            order.push_back("play_success");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"12002 video_play", "play_success"}));

    // The destruction also needs posted work and clock time, and has to be driven while the engine
    // and shell still exist.
    auto end = probe::observe(pelk::kestelController().destroy());
    toolkit::drainPosted();
    testenv::clock().advance(1000);
    shell.answerAll();
}

}  // namespace
