#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/effects/video_manager_behaviour.h"
#include "pelk_video_paly/utils/idle.h"
#include "plugins/mpv_engine/mpv_engine.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/plugins/mpv_engine/real_time_follower.h"
#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"

namespace testenv {

// The app's playback on the libmpv engine, in a window system of a real X server,
// against the stand-in cloud: what mpv plays is read from mpv itself, and the fake
// clock keeps level with the wall-clock pace mpv plays at.
class PlaybackOnMpv : public ::testing::Test, protected RealTimeFollower {
protected:
    WindowEnv window{WindowEnv::videoLaunch(), toolkit::Platform::linux};
    std::unique_ptr<plugins::MpvEngine> engine;
    std::unique_ptr<CloudEnv> cloud;

    // Makes the engine and the cloud and installs the app's playback reactions; false,
    // with nothing made, away from Xvfb's X server.
    bool startEngine() {
        if (QGuiApplication::platformName() != "xcb") return false;
        qputenv(plugins::MpvEngine::kHeadlessVariable, "1");
        engine = std::make_unique<plugins::MpvEngine>();
        cloud = std::make_unique<CloudEnv>();
        cloud->installFixtures();
        pelk::setRemoteConfig(std::make_shared<MapRemoteConfig>());
        pelk::setKestelEnvironment(std::make_shared<QuietKestelEnvironment>());
        pelk::setVideoManagerReactions(std::make_shared<pelk::VideoManagerBehaviour>());
        return true;
    }
    static constexpr const char* kNeedsXvfb =
        "needs the X server of Xvfb (QT_QPA_PLATFORM=xcb under xvfb-run -a)";

    // Destroys the kit's player, if there is one, and runs the window until it has gone.
    void destroyPlayer() {
        if (!pelk::kestelController().playerController) return;
        auto destroyed = probe::observe(pelk::kestelController().destroy());
        runUntil([&] { return destroyed->done; }, "the player to be destroyed");
        // The kit lets the engine's extension channel go a second after the player.
        clock().advance(1000);
    }

    // Lets go of the reactions, the engine and the cloud, once the player has gone.
    void releaseEngine() {
        window.shell.answerAll();
        pelk::setVideoManagerReactions(nullptr);
        // Each initialisation restarts the controls' hide timer; the test is over
        // before it would hide them.
        pelk::useIdle().holdOn();
        engine.reset();
        // What mpv's threads posted before their cores were let go runs, and finds nothing.
        toolkit::drainPosted();
        cloud.reset();
    }

    // Moves the window on until `done` holds: real events carry the sockets and mpv's
    // notices, and the shell's requests are answered.
    void runUntil(const std::function<bool()>& done, const std::string& what) {
        QDeadlineTimer guard(kGuardMs);
        while (!done()) {
            if (guard.hasExpired()) throw std::runtime_error("never came: " + what);
            answerShell();
            QCoreApplication::processEvents();
            toolkit::drainPosted();
            followRealTime();
        }
    }

    template <class T>
    T run(toolkit::Task<T> task, const std::string& what) {
        auto outcome = probe::observe(std::move(task));
        runUntil([&] { return outcome->done; }, what);
        return detail::resultOf(*outcome);
    }

    // The shell's cookie text goes to the cookie requests, empty data to the rest.
    virtual void answerShell() {
        window.shell.setAnswer("sys.cookies", toolkit::Json{{"str", "sess=abc"}});
        window.shell.answerAll();
    }
};

}  // namespace testenv
