#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QSocketNotifier>
#include <QUrl>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "bench/bench_app.h"
#include "bench/ui_stall_probe.h"
#include "plugins/mpv_engine/mpv_engine.h"
#include "plugins/sim_engine/sim_engine.h"
#include "toolkit/async/task.h"
#include "toolkit/texture/shared_gl.h"
#include "toolkit/texture/texture_registry.h"
#include "vell_video_plugin/component/player/zenta_player.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

// Our side of the side-by-side measurement against a bare player: plays one clip
// through the player controller in a real window and reports, as JSON lines on
// stdout, when the first frame came and when the first frame after a seek came, and on
// quit the longest the UI thread stalled (a 1 ms probe timer) up to the first frame and
// after it, and how many frames the video view painted since the last play. The driving
// script times the lines it reads and sends commands on stdin, one a line:
//   pause | play | seek <seconds> | quiet | probe | quit
// (quiet stops the UI-stall probe while the script counts the process's CPU, probe
// starts it again).
// Usage: engine_side_by_side --clip=PATH [--engine=mpv|sim] [--video=auto|gl|raster]
//        [--overlay=1]
// --video chooses how frames reach the window (toolkit::GlVideoPolicy: OpenGL on a
// graphics processor, OpenGL always, or images); --overlay lays a stand-in for the video
// window's layers over the picture: a translucent control bar and a toast.

namespace {

// A translucent fill, as the video window's control bar and toasts are over the picture.
class StandInLayer : public QWidget {
public:
    StandInLayer(QColor fill, QWidget* parent) : QWidget(parent), m_fill(fill) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
    }

private:
    QColor m_fill;
};

// Counts the paints of the video views: the frames that reached the window.
class PaintCounter : public QObject {
public:
    int painted = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint &&
            (object->inherits("vell::TextureView") || object->inherits("vell::GlTextureView")))
            ++painted;
        return false;
    }
};

void report(const std::string& event) {
    std::printf("{\"event\":\"%s\"}\n", event.c_str());
    std::fflush(stdout);
}

class SideBySide {
public:
    SideBySide(const QString& clip, bool overlay) {
        vell::VideoSource source;
        source.url = QUrl::fromLocalFile(clip).toString().toStdString();
        source.type = vell::DataSourceType::file;
        m_player = std::make_unique<vell::ZentaPlayerController>(source);
        m_player->addVideoObserver([this](const vell::VideoStateEvent& e) { onEvent(e); });
        m_view = std::make_unique<vell::ZentaPlayer>(
            m_player.get(),
            std::make_shared<const vell::ZentaPlayerConfig>(
                std::vector<vell::ZentaPlayerWidgetConfig>{{"widgetIdPlayerWidget", nullptr, {}}}));
        // At the top left, where the driving script watches the screen for the picture.
        m_view->setGeometry(0, 0, 1280, 720);
        if (overlay) {
            (new StandInLayer(QColor(20, 20, 20, 150), m_view.get()))->setGeometry(0, 720 - 64, 1280, 64);
            (new StandInLayer(QColor(0, 0, 0, 180), m_view.get()))->setGeometry(540, 80, 200, 40);
        }
        qApp->installEventFilter(&m_paints);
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

    // Every whole line that came: the script may send several at once, and the notifier
    // fires once for them.
    void readCommand() {
        char chunk[256];
        const auto got = ::read(0, chunk, sizeof chunk);
        if (got <= 0) return runCommand("quit");
        m_input.append(chunk, static_cast<std::size_t>(got));
        for (auto end = m_input.find('\n'); end != std::string::npos; end = m_input.find('\n')) {
            const auto line = m_input.substr(0, end);
            m_input.erase(0, end + 1);
            runCommand(line);
        }
    }

    void runCommand(const std::string& line) {
        if (!m_commands->isEnabled()) return;
        if (line == "quit") {
            m_commands->setEnabled(false);
            m_probe.stop();
            std::printf(
                "{\"event\":\"ui_stalls\",\"longest_ms\":%.2f,\"p99_ms\":%.2f,\"painted\":%d,\"seconds\":%."
                "3f}\n",
                m_probe.gapMs(1.0), m_probe.gapMs(0.99), m_paints.painted,
                m_sincePlay.isValid() ? static_cast<double>(m_sincePlay.nsecsElapsed()) / 1e9 : 0.0);
            std::fflush(stdout);
            QApplication::quit();
            return;
        }
        if (line == "quiet") m_probe.stop();
        if (line == "probe") m_probe.resume();
        if (line == "pause") m_player->pause();
        if (line == "play") {
            m_paints.painted = 0;
            m_sincePlay.start();
            m_player->play();
        }
        if (line.rfind("seek ", 0) == 0) {
            m_seeking = true;
            m_player->seekTo(std::stoi(line.substr(5)));
        }
    }

    // From before the window is shown to the quit command.
    bench::UiStallProbe m_probe;
    PaintCounter m_paints;
    QElapsedTimer m_sincePlay;
    std::unique_ptr<vell::ZentaPlayerController> m_player;
    std::unique_ptr<vell::ZentaPlayer> m_view;
    std::unique_ptr<QSocketNotifier> m_commands;
    std::string m_input;
    toolkit::Subscription m_frames;
    bool m_firstFrame = false;
    bool m_seeking = false;
};

}  // namespace

int main(int argc, char** argv) {
    bench::BenchApp app(argc, argv);
    const QString clip = app.option("clip");
    const QString engineName = app.option("engine", "mpv");
    const QString video = app.option("video", "auto");
    if (video == "gl")
        toolkit::setGlVideoPolicy(toolkit::GlVideoPolicy::always);
    else if (video == "raster")
        toolkit::setGlVideoPolicy(toolkit::GlVideoPolicy::never);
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
        SideBySide run(clip, app.option("overlay") == "1");
        rc = app.exec();
    }
    return rc;
}
