/*
 * Covers the way from launch arguments to a configured video manager, and the rules for a round of
 * observer calls. The first test installs the playback part, hands arguments to the Electron
 * channel, runs the posted work and then reads the results from the manager, the engine
 * environment and the remote configuration. The second calls the manager's observer list directly
 * and needs no player.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pelk_video_paly/config/cms_service.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/store/effects/kestel_environment.h"
#include "pelk_video_paly/store/effects/remote_config.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/effects/video_playback_hooks.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/support/test_env.h"

using pelk::videoManager;
using toolkit::Json;

namespace {

// Start-up reaches the video manager, and the playback effects read the App's remote
// configuration and engine library.
TEST(VideoPlayback, StartUpLaunchesTheManagerAndPlugsInTheAppsSources) {
    testenv::FakeShell shell;
    // Installed before the arguments are handed over, since those set the launch off.
    pelk::installVideoPlayback();
    pelk::electronChannel().initArgs({"--playerId=p1", "--type=cloud", "--subType=video", "--from=list",
                                      "--fid=drive_v4", "--uid=u1", "--kestelPath=/opt/kestel/libkestel.so",
                                      "--seriesId=s1"});
    toolkit::drainPosted();

    const auto& source = videoManager().video();
    EXPECT_EQ(source.fid, "drive_v4");
    EXPECT_EQ(source.seriesId, "s1");
    EXPECT_TRUE(videoManager().useSeriesData());
    ASSERT_TRUE(videoManager().settingManager);
    // The key begins with the uid argument, u1, so settings are stored per user.
    EXPECT_EQ(videoManager().settingManager->storageKey(), "u1-user-setting");
    EXPECT_EQ(pelk::kestelEnvironment().kestelPath(), "/opt/kestel/libkestel.so");

    // The service wraps a value in a list of entries with items; getValue must return the inner
    // value alone, and null for an absent key.
    const Json groups = Json::array({Json::array({"English", "英语"})});
    pelk::CMSService::shared().setData(
        Json{{"flutter_inherit_match_lanague",
              Json::array({Json{{"items", Json::array({Json{{"value", groups}}})}}})}});
    EXPECT_EQ(pelk::remoteConfig().getValue("flutter_inherit_match_lanague"), groups);
    EXPECT_TRUE(pelk::remoteConfig().getValue("absent").is_null());
    shell.answerAll();
}

// Writes its name to a log shared by all observers, so the order of calls shows across them. The
// hook runs after the name is logged, in the middle of the round.
class CountingObserver : public pelk::VideoManagerEventObserver {
public:
    explicit CountingObserver(std::vector<std::string>& log, std::string name)
        : m_log(log), m_name(std::move(name)) {}
    std::function<void()> onCall;
    void onComplete() override {
        m_log.push_back(m_name);
        if (onCall) onCall();
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST(VideoManagerObservers, EachIsCalledOnceInOrderAndChangesApplyFromTheNextRound) {
    std::vector<std::string> log;
    CountingObserver a(log, "a"), b(log, "b"), c(log, "c");
    auto& manager = videoManager();
    manager.addObserver(&a);
    manager.addObserver(&b);
    // Adding a second time must have no effect: "a" appears once in each round.
    manager.addObserver(&a);
    // a removes b and adds c while the round runs.
    a.onCall = [&] {
        manager.removeObserver(&b);
        manager.addObserver(&c);
    };
    manager.notifyObserver([](pelk::VideoManagerEventObserver& o) { o.onComplete(); });
    // The removed b is skipped although its turn was still to come, while the added c has to wait
    // for the next round.
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));

    a.onCall = nullptr;
    log.clear();
    manager.notifyObserver([](pelk::VideoManagerEventObserver& o) { o.onComplete(); });
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    // The manager holds bare addresses of these local observers, so those still registered are
    // taken out before they go; b already left in the first round.
    manager.removeObserver(&a);
    manager.removeObserver(&c);
}

}  // namespace
