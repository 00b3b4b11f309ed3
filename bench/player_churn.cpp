#include <QApplication>
#include <QElapsedTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "bench/bench_app.h"
#include "bench/ui_stall_probe.h"
#include "plugins/mpv_engine/mpv_engine.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/task.h"
#include "toolkit/texture/shared_gl.h"
#include "toolkit/time/clock.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

// How the UI thread fares while players come and go on the libmpv engine: creates a
// player for the clip, waits for its first frame, destroys it, and again, 20 times in
// a row. A 1 ms probe timer measures the longest the UI thread was kept from running
// it (every stall of the engine's calls on the UI thread shows there). Prints one JSON
// line: the longest and the 99th-percentile stall, and the median start to first frame.
// Usage: player_churn --clip=PATH [--players=20]   (ao=null/hwdec=no with PELK_MPV_HEADLESS=1)

namespace {

class Churn {
public:
    Churn(QString clip, int players) : m_clip(std::move(clip)), m_left(players) { next(); }

private:
    void next() {
        if (m_left-- == 0) {
            finish();
            return;
        }
        vell::VideoSource source;
        source.url = QUrl::fromLocalFile(m_clip).toString().toStdString();
        source.type = vell::DataSourceType::file;
        m_player = std::make_shared<vell::ZentaPlayerController>(source);
        m_sinceStart.start();
        m_player->addVideoObserver([this](const vell::VideoStateEvent& e) {
            if (e.eventId == "onFirstFrame" && m_sinceStart.isValid()) {
                m_startMs.push_back(m_sinceStart.nsecsElapsed() / 1e6);
                m_sinceStart.invalidate();
                toolkit::detach(replace());
            }
            if (e.eventId == "onError") {
                std::fprintf(stderr, "player_churn: the engine could not play the clip\n");
                QApplication::exit(1);
            }
        });
        toolkit::detach(m_player->startPlay());
    }

    [[nodiscard]] toolkit::Task<void> replace() {
        auto player = m_player;
        co_await player->destroy();
        m_player.reset();
        next();
    }

    void finish() {
        m_probe.stop();
        auto starts = m_startMs;
        std::sort(starts.begin(), starts.end());
        const auto at = [](const std::vector<double>& v, double q) {
            return v.empty() ? 0.0 : v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
        };
        std::printf(
            "{\"players\":%zu,\"longest_stall_ms\":%.2f,\"p99_stall_ms\":%.2f,\"median_first_frame_ms\":%.1f}"
            "\n",
            m_startMs.size(), m_probe.gapMs(1.0), m_probe.gapMs(0.99), at(starts, 0.5));
        std::fflush(stdout);
        QApplication::exit(0);
    }

    QString m_clip;
    int m_left;
    std::shared_ptr<vell::ZentaPlayerController> m_player;
    bench::UiStallProbe m_probe;
    QElapsedTimer m_sinceStart;
    std::vector<double> m_startMs;
};

}  // namespace

int main(int argc, char** argv) {
    bench::BenchApp app(argc, argv);
    const QString clip = app.option("clip");
    const int players = app.option("players", "20").toInt();
    if (clip.isEmpty() || players < 1) {
        std::fprintf(stderr, "usage: player_churn --clip=PATH [--players=N]\n");
        return 2;
    }
    plugins::MpvEngine engine;
    int rc = 0;
    {
        // Once the event loop runs: what the application sets up as it enters the loop
        // (its accessibility bridge waits for the session bus) is none of the players'.
        // The window finds out what OpenGL runs on (and makes the context its views share)
        // once it is up, before its first player: that one-time set-up is none of the
        // players' either.
        std::optional<Churn> churn;
        toolkit::post([&] {
            (void)toolkit::glVideo();
            churn.emplace(clip, players);
        });
        rc = app.exec();
    }
    return rc;
}
