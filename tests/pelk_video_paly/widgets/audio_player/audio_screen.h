#pragma once

#include <QTest>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/widgets/audio_player/audio_player.h"
#include "plugins/sim_engine/sim_engine.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"

namespace testenv {

// The launch arguments of an audio window for `fid` in `mode`.
inline std::vector<std::string> audioLaunch(const std::string& fid, const std::string& mode = "normal") {
    return {"action=audio", "audioMode=" + mode, "playerId=p9", "type=cloud",   "subType=audio", "from=list",
            "fid=" + fid,   "width=640",         "height=560",  "screenW=1440", "screenH=900"};
}

// The audio window of a cloud file on the simulated engine against the fake cloud,
// shown on its own at 640 x 560, the shell answering as a logged-in user would.
class AudioScreen : public ::testing::Test {
protected:
    void open(const std::string& fid = "album_c", const std::string& mode = "normal") {
        openWith(audioLaunch(fid, mode));
    }
    void openWith(const std::vector<std::string>& launch) {
        env = std::make_unique<WindowEnv>(launch, toolkit::Platform::windows);
        pelk::electronChannel().initArgs(launch);
        // After the launch arguments, which choose the cloud's environment.
        cloud = std::make_unique<CloudEnv>();
        cloud->installFixtures();
        toolkit::drainPosted();
        window = std::make_unique<pelk::AudioPlayer>();
        window->resize(640, 560);
        window->show();
        toolkit::drainPosted();
        env->answerUserInfo();
        toolkit::drainPosted();
        const auto cookies = env->shell.requests("sys.cookies");
        ASSERT_EQ(cookies.size(), 1u);
        env->shell.reply(cookies[0]["id"].get<std::string>(), {{"str", "sid=1"}});
    }
    // Opens and waits until the player plays.
    void openPlaying(const std::string& fid = "album_c") {
        open(fid);
        detail::settleOnRealEvents([this] { return window->playerView() != nullptr; }, 10000);
        ASSERT_TRUE(window->playerView());
        settle(700);
        ASSERT_EQ(pelk::store().state().audio.playState, pelk::PlayState::playing);
    }
    void TearDown() override {
        window.reset();
        toolkit::drainPosted();
        clock().advance(2000);
        if (env) env->shell.answerAll();
        toolkit::drainPosted();
    }

    static void settle(std::int64_t ms = 0) {
        toolkit::drainPosted();
        if (ms > 0) clock().advance(ms);
        toolkit::drainPosted();
    }
    QPoint inWindow(const QWidget* widget, QPoint at) const { return widget->mapTo(window.get(), at); }
    void moveTo(QPoint at) { QTest::mouseMove(window->windowHandle(), at); }
    void hover(const QWidget* widget) {
        moveTo({1, 1});
        moveTo(inWindow(widget, widget->rect().center()));
    }
    static void click(QWidget* widget, QPoint at = {-1, -1}) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at == QPoint(-1, -1) ? widget->rect().center() : at);
        toolkit::drainPosted();
    }
    // The bridge's click statistics the window sent, by name.
    std::vector<toolkit::Json> clicks(const std::string& name) {
        std::vector<toolkit::Json> out;
        for (const auto& r : env->shell.requests("fact.click"))
            if (r["data"].value("arg1", "") == name) out.push_back(r["data"]);
        return out;
    }

    plugins::SimEngine engine;
    std::unique_ptr<WindowEnv> env;
    std::unique_ptr<CloudEnv> cloud;
    std::unique_ptr<pelk::AudioPlayer> window;
};

}  // namespace testenv
