// The subtitle line's latency in the video window: from the engine plug-in sending
// "subtitlesRender" to the end of the SubtitleRender paint that shows that text, for
// 1,000 lines 100 ms apart, with the video playing in a real window, on the simulated
// engine and on libmpv (a generated one-colour clip with an .srt of 100 ms cues as its
// embedded track). Prints median, p99 and maximum in milliseconds of wall time, and
// how many lines were never painted. Goal: p99 within one frame (16.7 ms).
// Run from a Release build under Xvfb:
//   xvfb-run -a ./build/bench/bench/subtitle_latency [--engine=sim|mpv] [--lines=1000]

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_app.h"
#include "bench/frame_timing.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/kestel_environment.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/effects/video_manager_behaviour.h"
#include "pelk_video_paly/store/effects/video_playback_hooks.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/store/window_actions.h"
#include "pelk_video_paly/utils/idle.h"
#include "pelk_video_paly/widgets/video_paly/video.h"
#include "pelk_video_paly/widgets/video_paly/widget/subtitle/subtitle_render.h"
#include "plugins/engine_channel.h"
#include "plugins/mpv_engine/mpv_engine.h"
#include "plugins/sim_engine/sim_engine.h"
#include "tests/pelk_video_paly/store/effects/recording_playback.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/support/subtitled_clip.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/channels/event_channel.h"
#include "toolkit/prefs/preferences.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace {

constexpr int kCueMs = 100;

// The engine's library is not loaded: the window's engine is the one built here.
class BenchKestelEnvironment : public pelk::KestelEnvironment {
public:
    std::string kestelPath() const override { return {}; }
    toolkit::Task<void> initAppPath() override { co_return; }
    std::string kestelCachePath() const override { return {}; }
    void listenConnectivity(std::function<void(const std::string&)>) override {}
};

QString lineText(int i) {
    return QString("第 %1 行字幕 line %1").arg(i + 1);
}

// The video window of a local file with one embedded subtitle track, playing, that
// track shown; the desktop shell answers every request.
class PlayingWindow {
public:
    explicit PlayingWindow(const std::string& file) {
        window.shell.setAnswer("sys.cookies", toolkit::Json{{"str", "sess=bench"}});
        pelk::setRemoteConfig(std::make_shared<testenv::MapRemoteConfig>());
        pelk::setKestelEnvironment(std::make_shared<BenchKestelEnvironment>());
        pelk::setVideoManagerReactions(std::make_shared<pelk::VideoManagerBehaviour>());
        pelk::setPlaybackHooks(std::make_shared<pelk::VideoPlaybackHooks>());
        pelk::electronChannel().initArgs({"--env=daily", "--playerId=p1", "--type=video",
                                          "--subType=", "--from=103001", "--filePath=" + file,
                                          "--fileName=subtitled.mkv", "--uid=u1"});
        video = std::make_unique<pelk::Video>();
        video->resize(1280, 720);
        video->show();
        runUntil(
            [&] {
                return video->windowHandle()->isExposed() && pelk::videoManager().vellPlayer() &&
                       pelk::videoManager().vellPlayer()->isPlaying();
            },
            "the video to play");
        pelk::store().dispatch(pelk::UpdateWindowStateAction{.style = pelk::WindowStyle::normal});
        runUntil(
            [] {
                const auto& list = pelk::store().state().videoSubtitleState.inlineSubtitleList;
                return list && !list->empty();
            },
            "the embedded subtitle track");
        pelk::videoManager().handleSelectSubtitle(
            pelk::store().state().videoSubtitleState.inlineSubtitleList->at(0));
        runUntil([] { return pelk::store().state().videoSubtitleState.subtitleIndex >= 0; },
                 "the track shown");
        // The controls away, as while a user watches.
        pelk::useIdle().setHoverOff(true);
    }
    ~PlayingWindow() {
        video.reset();
        if (pelk::kestelController().playerController) {
            bool done = false;
            toolkit::detach([](bool& flag) -> toolkit::Task<void> {
                co_await pelk::kestelController().destroy();
                flag = true;
            }(done));
            runUntil([&] { return done; }, "the player to go");
        }
        window.shell.answerAll();
        pelk::setVideoManagerReactions(nullptr);
        pelk::setPlaybackHooks(nullptr);
    }

    // Gives up `guardMs` after the start, whatever was not reached by then.
    void runUntil(const std::function<bool()>& done, const char* what, qint64 guardMs = 60000) {
        QElapsedTimer guard;
        guard.start();
        while (!done()) {
            if (guard.elapsed() > guardMs) throw std::runtime_error(std::string("never came: ") + what);
            window.answerUserInfo();
            window.shell.answerAll();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            toolkit::drainPosted();
        }
    }
    pelk::SubtitleRender* line() const { return video->subtitleRender(); }

    testenv::WindowEnv window{testenv::WindowEnv::videoLaunch(), toolkit::Platform::linux};
    std::unique_ptr<pelk::Video> video;
};

// Wall time in milliseconds since the run began, and each text's first paint.
struct Timeline {
    QElapsedTimer wall;
    std::map<QString, double> sent;
    std::map<QString, double> painted;

    Timeline() { wall.start(); }
    double now() const { return static_cast<double>(wall.nsecsElapsed()) / 1e6; }
    void watch(pelk::SubtitleRender* line) {
        line->onPainted([this](const QString& text) { painted.emplace(text, now()); });
    }
    void report(const char* engine, int lines) const {
        std::vector<double> latency;
        for (const auto& [text, at] : sent) {
            const auto paint = painted.find(text);
            if (paint != painted.end()) latency.push_back(paint->second - at);
        }
        std::printf("%s: %d lines %d ms apart, %zu sent, %zu painted\n", engine, lines, kCueMs, sent.size(),
                    latency.size());
        std::printf("  send to painted line: median %.3f  p99 %.3f  max %.3f ms\n",
                    bench::quantile(latency, 0.5), bench::quantile(latency, 0.99),
                    bench::quantile(latency, 1.0));
        std::fflush(stdout);
    }
};

// The simulated engine: the bench sends each line itself, 100 ms apart.
void runSim(const testenv::SubtitledClip& clip, int lines) {
    plugins::SimEngine engine;
    plugins::SimMedia media;
    media.durationMs = (lines + 20) * kCueMs;
    media.metaData = R"({"tracks":[{"track_type":1,"track_index":0,"track_title":"video"},)"
                     R"({"track_type":3,"track_index":2,"track_title":"中文","track_language":"chi"}]})";
    engine.setMedia(media);
    // The timeline outlives the window, whose last paints still report to it.
    Timeline timeline;
    PlayingWindow window(clip.clip.toStdString());
    timeline.watch(window.line());
    const auto player = *engine.lastTextureId();
    for (int i = 0; i < lines; ++i) {
        const double due = timeline.now() + kCueMs;
        const QString text = lineText(i);
        timeline.sent.emplace(text, timeline.now());
        engine.sendEvent(player, toolkit::Json{{"event", "subtitlesRender"}, {"text", text.toStdString()}});
        window.runUntil([&] { return timeline.now() >= due; }, "the next line's time");
    }
    timeline.report("SimEngine", lines);
}

// libmpv: the clip's cues change mpv's subtitle text every 100 ms; each change is taken
// as sent when the player's event channel delivers it on the UI thread.
void runMpv(const testenv::SubtitledClip& clip, int lines) {
    qputenv(plugins::MpvEngine::kHeadlessVariable, "1");
    plugins::MpvEngine engine;
    // The timeline outlives the window, whose last paints still report to it.
    Timeline timeline;
    PlayingWindow window(clip.clip.toStdString());
    timeline.watch(window.line());
    int deliveredAfterBuild = 0;
    auto listening = toolkit::EventChannel(plugins::engine_channel::videoEventsOf(*engine.lastTextureId()))
                         .listen([&](const toolkit::Json& event) {
                             if (event.value("event", "") != "subtitlesRender") return;
                             const auto text = QString::fromStdString(event.value("text", ""));
                             if (window.line()->text() == text) ++deliveredAfterBuild;
                             timeline.sent.emplace(text, timeline.now());
                         });
    const QString last = lineText(lines - 1);
    window.runUntil([&] { return timeline.sent.count(last) && timeline.painted.count(last); }, "the last cue",
                    static_cast<qint64>(lines) * kCueMs + 60000);
    timeline.report("MpvEngine", lines);
    if (deliveredAfterBuild > 0)
        std::printf("  (%d lines reached the view before this bench saw them sent)\n", deliveredAfterBuild);
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchApp app(argc, argv);
    // The user's own settings stay as they are.
    toolkit::Preferences::useInMemory();
    const QString engine = app.option("engine");
    const int lines = app.option("lines", "1000").toInt();
    try {
        const QTemporaryDir folder;
        std::vector<QString> cues;
        for (int i = 0; i < lines; ++i) cues.push_back(lineText(i));
        const auto clip = testenv::makeSubtitledClip(folder.path(), cues, kCueMs, (lines + 20) * kCueMs,
                                                     "0x305080", "中文");
        if (engine.isEmpty() || engine == "sim") runSim(clip, lines);
        if (engine.isEmpty() || engine == "mpv") runMpv(clip, lines);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "subtitle_latency: %s\n", e.what());
        return 1;
    }
    return 0;
}
