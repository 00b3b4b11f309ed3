#pragma once

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/kestel_environment.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/effects/video_manager_behaviour.h"
#include "pelk_video_paly/utils/idle.h"
#include "plugins/sim_engine/sim_engine.h"
#include "plugins/webview_sim/windows_engine_sim.h"
#include "tests/pelk_video_paly/store/effects/recording_playback.h"
#include "tests/pelk_video_paly/support/cloud_env.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/support/test_env.h"
#include "webview_windows_ex/webview_controller.h"

namespace testenv {

class QuietKestelEnvironment : public pelk::KestelEnvironment {
public:
    std::string kestelPath() const override { return "/opt/engine/libkestel.so"; }
    toolkit::Task<void> initAppPath() override { co_return; }
    std::string kestelCachePath() const override { return {}; }
    void listenConnectivity(std::function<void(const std::string&)>) override {}
};

// Writes down what the video manager tells its observers.
class RecordingBehaviourObserver : public pelk::VideoManagerEventObserver {
public:
    std::vector<std::string> log;
    void onPrepread() override { log.push_back("prepread"); }
    void onDidUpdateProgress(std::int64_t position, std::int64_t duration) override {
        log.push_back("progress " + std::to_string(position) + "/" + std::to_string(duration));
    }
    void onWillSeekPos(int seconds, std::optional<pelk::SeekFrom>) override {
        log.push_back("seek " + std::to_string(seconds));
    }
    void onPlayStateChange(bool playing) override { log.push_back(playing ? "playing" : "paused"); }
    void onNextPlayVideoChange(const std::optional<toolkit::Json>& next) override {
        log.push_back("next " + (next ? next->value("fid", std::string("?")) : std::string("none")));
    }
    void onComplete() override { log.push_back("complete"); }
    void onDidRenderSubtitle(const std::string& text) override { log.push_back("subtitle " + text); }
    void onHDRStatusChange(bool a, bool b, bool c, bool d, bool e) override {
        log.push_back(std::string("hdr ") + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0") +
                      (d ? "1" : "0") + (e ? "1" : "0"));
    }
};

// The video manager with its behaviour in the window's surroundings: the simulated
// engine, the fake cloud, the recorded window and the desktop shell.
class PlaybackBehaviourEnv {
public:
    WindowEnv window;
    plugins::SimEngine engine;
    CloudEnv cloud;
    std::shared_ptr<MapRemoteConfig> remote = std::make_shared<MapRemoteConfig>();
    RecordingBehaviourObserver observer;
    // The window runs as on Windows, where the note check asks for the WebView2 runtime.
    webview_sim::WindowsEngineSim webView2{webview_windows_ex::WebviewController::kPluginChannel};

    PlaybackBehaviourEnv() {
        webView2.setWebViewVersion("120.0.2210.91");
        cloud.installFixtures();
        engine.setMedia({.durationMs = 600000, .width = 1280, .height = 720});
        pelk::setRemoteConfig(remote);
        pelk::setKestelEnvironment(std::make_shared<QuietKestelEnvironment>());
        pelk::setVideoManagerReactions(std::make_shared<pelk::VideoManagerBehaviour>());
    }
    ~PlaybackBehaviourEnv() {
        pelk::videoManager().removeObserver(&observer);
        settleCloudRequests();
        if (pelk::kestelController().playerController) {
            auto end = probe::observe(pelk::kestelController().destroy());
            toolkit::drainPosted();
            clock().advance(1000);
        }
        // A load the test left behind ends at its cookie request instead of going on
        // to the cloud after the test.
        window.shell.setAnswer("sys.cookies", toolkit::Json::object());
        window.shell.answerAll();
        pelk::setVideoManagerReactions(nullptr);
        // Each initialisation restarts the controls' hide timer; the test is over
        // before it would hide them.
        pelk::useIdle().holdOn();
        toolkit::drainPosted();
    }

    static toolkit::Json localSource(const std::string& path = "/tmp/clip.mp4") {
        return {{"playerId", "p1"}, {"type", "video"}, {"subType", ""},         {"from", "103001"},
                {"filePath", path}, {"uid", "u1"},     {"fileName", "clip.mp4"}};
    }
    static toolkit::Json cloudSource(const std::string& fid) {
        return {{"playerId", "p1"}, {"type", "video"}, {"subType", ""},
                {"from", "103001"}, {"fid", fid},      {"uid", "u1"}};
    }

    // Launches the manager with `source`, creates its player and lets the engine
    // initialise the source.
    void start(const toolkit::Json& source) {
        launch(source);
        create();
    }
    void launch(const toolkit::Json& source) {
        auto& manager = pelk::videoManager();
        manager.launch(source);
        manager.addObserver(&observer);
    }
    void create() {
        run(pelk::videoManager().createPlayer());
        run(toolkit::delay(200));
    }

    // Runs a task to its end, answering the shell and moving the clock to each wait.
    template <class T>
    void run(toolkit::Task<T> task) {
        auto outcome = probe::observe(std::move(task));
        for (int round = 0; round < 50 && !outcome->done; ++round) {
            const auto seen = window.shell.sent().size();
            answerShell();
            continueOnCloud(outcome, [&] { return window.shell.sent().size() != seen; });
        }
        ASSERT_TRUE(outcome->done);
        if (outcome->error) std::rethrow_exception(outcome->error);
    }

    // Lets the requests still on their way end.
    static void settleRequests() { settleCloudRequests(); }

    // The shell's cookie text goes to the cookie requests, empty data to the rest.
    void answerShell() {
        window.shell.setAnswer("sys.cookies", toolkit::Json{{"str", "sess=abc"}});
        window.shell.answerAll();
    }

    const plugins::SimEngine::Player& enginePlayer() const { return *engine.player(*engine.lastTextureId()); }

    // The custom statistics the window sent to the shell under `eventId` and `arg1`.
    std::vector<toolkit::Json> others(const std::string& eventId, const std::string& arg1) {
        std::vector<toolkit::Json> out;
        for (const auto& s : window.shell.sent()) {
            const auto& data = s.message["data"];
            if (data.value("eventId", "") == eventId && data.value("arg1", "") == arg1) out.push_back(data);
        }
        return out;
    }
    // The data of the shell events named `arg1`.
    std::vector<toolkit::Json> events(const std::string& event, const std::string& arg1) {
        std::vector<toolkit::Json> out;
        for (const auto& s : window.shell.sent()) {
            const auto& data = s.message["data"];
            if (s.message.value("event", "") == event && data.value("arg1", "") == arg1) out.push_back(data);
        }
        return out;
    }
};

}  // namespace testenv
