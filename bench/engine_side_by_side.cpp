#include <QApplication>
#include <QSocketNotifier>
#include <QUrl>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "bench/bench_app.h"
#include "bench/ui_stall_probe.h"
#include "plugins/mpv_engine/mpv_engine.h"
#include "plugins/sim_engine/sim_engine.h"
#include "toolkit/async/task.h"
#include "toolkit/texture/texture_registry.h"
#include "vell_video_plugin/component/player/zenta_player.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

// Our side of the side-by-side measurement against a bare player: plays one clip
// through the player controller in a real window and reports, as JSON lines on
// stdout, when the first frame came and when the first frame after a seek came, and on
// quit the longest the UI thread stalled (a 1 ms probe timer) up to the first frame and
// after it. The
// driving script times the lines it reads and sends commands on stdin, one a line:
//   pause | play | seek <seconds> | quit
// Usage: engine_side_by_side --clip=PATH [--engine=mpv|sim]

namespace {

void report(const std::string& event) {
    std::printf("{\"event\":\"%s\"}\n", event.c_str());
    std::fflush(stdout);
}

class SideBySide {
public:
    SideBySide(const QString& clip) {
        vell::VideoSource source;
        source.url = QUrl::fromLocalFile(clip).toString().toStdString();
        source.type = vell::DataSourceType::file;
        m_player = std::make_unique<vell::ZentaPlayerController>(source);
        m_player->addVideoObserver([this](const vell::VideoStateEvent& e) { onEvent(e); });
        m_view = std::make_unique<vell::ZentaPlayer>(
            m_player.get(),
            std::make_shared<const vell::ZentaPlayerConfig>(
                std::vector<vell::ZentaPlayerWidgetConfig>{{"widgetIdPlayerWidget", nullptr, {}}}));
        m_view->resize(1280, 720);
        m_view->show();
        m_commands = std::make_unique<QSocketNotifier>(0, QSocketNotifier::Read);
        QObject::connect(m_commands.get(), &QSocketNotifier::activated, [this] { readCommand(); });
        toolkit::detach(m_player->startPlay());
    }

private:
    void onEvent(const vell::VideoStateEvent& e) {
        if (e.eventId == "onFirstFrame" && !m_firstFrame) {
            m_firstFrame = true;
            report("first_frame");
            // The window's start-up stalls apart from those of playing.
            std::printf("{\"event\":\"start_stalls\",\"longest_ms\":%.2f}\n", m_probe.gapMs(1.0));
            std::fflush(stdout);
            m_probe.restart();
            watchFrames();
        }
        if (e.eventId == "onError") report("error");
    }

    void watchFrames() {
        const auto id = m_player->controller() ? m_player->controller()->textureId() : std::nullopt;
        if (!id) return;
        m_frames = toolkit::TextureRegistry::instance().onFrameAvailable(*id, [this] {
            if (!m_seeking) return;
            m_seeking = false;
            report("seek_frame");
        });
    }

    void readCommand() {
        std::string line;
        if (!std::getline(std::cin, line) || line == "quit") {
            m_commands->setEnabled(false);
            m_probe.stop();
            std::printf("{\"event\":\"ui_stalls\",\"longest_ms\":%.2f,\"p99_ms\":%.2f}\n", m_probe.gapMs(1.0),
                        m_probe.gapMs(0.99));
            std::fflush(stdout);
            QApplication::quit();
            return;
        }
        if (line == "pause") m_player->pause();
        if (line == "play") m_player->play();
        if (line.rfind("seek ", 0) == 0) {
            m_seeking = true;
            m_player->seekTo(std::stoi(line.substr(5)));
        }
    }

    // From before the window is shown to the quit command.
    bench::UiStallProbe m_probe;
    std::unique_ptr<vell::ZentaPlayerController> m_player;
    std::unique_ptr<vell::ZentaPlayer> m_view;
    std::unique_ptr<QSocketNotifier> m_commands;
    toolkit::Subscription m_frames;
    bool m_firstFrame = false;
    bool m_seeking = false;
};

}  // namespace

int main(int argc, char** argv) {
    bench::BenchApp app(argc, argv);
    const QString clip = app.option("clip");
    const QString engineName = app.option("engine", "mpv");
    if (clip.isEmpty()) {
        std::fprintf(stderr, "engine_side_by_side: --clip=PATH is required\n");
        return 2;
    }
    std::optional<plugins::MpvEngine> mpv;
    std::optional<plugins::SimEngine> sim;
    if (engineName == "mpv") {
        mpv.emplace();
    } else if (engineName == "sim") {
        sim.emplace();
    } else {
        std::fprintf(stderr, "engine_side_by_side: unknown engine %s\n", qPrintable(engineName));
        return 2;
    }
    int rc = 0;
    {
        SideBySide run(clip);
        rc = app.exec();
    }
    return rc;
}
