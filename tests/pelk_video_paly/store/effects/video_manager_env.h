#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "pelk_video_paly/store/effects/video_manager.h"
#include "plugins/sim_engine/sim_engine.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/pelk_video_paly/support/fake_shell.h"
#include "tests/toolkit/window/recording_window_host.h"

namespace testenv {

// Writes down what the video manager tells its observers.
class RecordingManagerObserver : public pelk::VideoManagerEventObserver {
public:
    std::vector<std::string> calls;
    void onPlayerCreate(pelk::VideoManager& manager) override {
        calls.push_back(manager.vellPlayer() ? "created" : "created without player");
    }
    void onWillPlayVideo(const pelk::MediaSource& source, pelk::VideoFromType from) override {
        calls.push_back("willPlay " + source.fid.value_or("") + " " + pelk::toString(from));
    }
    void onDidUpdateFileInfo(pelk::VideoManager& manager) override {
        calls.push_back("fileInfo " + (manager.fileInfo ? manager.fileInfo->fid.value_or("") : "none"));
    }
};

// The video manager between the simulated engine, the fake cloud and the shell: the
// shell answers the cookie requests with its cookie text and the user-information
// requests with a signed-in user; everything else stays unanswered until the end.
class VideoManagerEnv {
public:
    VideoManagerEnv();
    ~VideoManagerEnv();

    // Launch arguments of a cloud video of the fixture drive.
    static toolkit::Json cloudArgs(const std::string& fid);
    void launch(const toolkit::Json& args);

    // Runs a task of the manager to its end, answering the shell on the way, then lets
    // the engine start what it was asked to.
    void run(toolkit::Task<void> task);
    // The same for a task with a result, which is dropped.
    template <class T>
    void run(toolkit::Task<T> task) {
        run([](toolkit::Task<T> inner) -> toolkit::Task<void> {
            co_await std::move(inner);
        }(std::move(task)));
    }
    // Answers the shell and moves the cloud and the clock on until `done` holds (work
    // that nothing hands over as a task, such as a view's start).
    void runUntil(const std::function<bool()>& done);
    // Lets the engine create, prepare and announce players.
    void settleEngine();

    // The shell's view in order: "sys.cookies", "12002 <arg1>", "play_success" and the
    // player events ("player.onPrepared", …).
    std::vector<std::string> shellTrail();
    // The player events the shell received, with their data.
    std::vector<toolkit::Json> playerEvents();
    // The last value the shell was given for a common statistic parameter.
    std::string baseParam(const std::string& key);
    // The cloud paths requested, in order (file information as "info <fid>").
    std::vector<std::string> cloudTrail() const;

    plugins::SimEngine engine;
    FakeShell shell;
    CloudEnv cloud;
    std::string cookieText = "sess=abc";
    // The cookie requests past this many stay unanswered, as a shell that holds them.
    std::size_t answeredCookieRequests = SIZE_MAX;
    // The native window, attached.
    RecordingWindowHost* window = nullptr;

private:
    void answerShell();
    bool shellRequestPending();
    std::set<std::string> m_answered;
};

}  // namespace testenv
