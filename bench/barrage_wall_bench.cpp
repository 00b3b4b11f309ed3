/*
 * Measures what one animation frame of a barrage wall costs, in elapsed time and in the thread's
 * CPU time. Both benchmarks go through the same routine, which fills a wall with a repeatable set
 * of comments, then steps a fake clock through the whole media and paints after each step. Setup
 * stays outside the benchmark loop, and the per-frame samples become quantile counters at the end.
 */
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "bench/frame_timing.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/time/fake_clock.h"
#include "vell_video_plugin/component/barrage/barrage_wall.h"

namespace {

constexpr int kCommentsPerMinute = 500;
constexpr int kMediaMinutes = 2;

using bench::quantile;
using bench::threadCpuUs;

// Two minutes of media with 500 comments a minute at random moments and of random
// lengths, on a layer of the given size; one frame is the animation tick (the clock
// moves a sixtieth of a second: bullets move, fire and get placed) plus the paint of
// the layer into an image the size of the player.
void runFrames(benchmark::State& state, int width, int playerHeight, double areaRatio) {
    toolkit::FakeClock clock;
    const double layerHeight = playerHeight * areaRatio;
    vell::BarrageWall wall;
    wall.setLayerHeight(layerHeight);
    // The exact comparison holds because the ratio arrives as the literal 1.0; a 0.4 layer gets no
    // bottom margin.
    wall.setSafeBottomHeight(areaRatio == 1.0 ? 84 : 0);
    wall.resize(width, static_cast<int>(layerHeight));
    wall.show();
    toolkit::drainPosted();

    // The fixed seed gives each run the same comments, so figures can be compared between runs.
    std::mt19937 random(42);
    // Both bounds are inclusive, hence the -1: moments run from 0 to 119999 ms.
    std::uniform_int_distribution<std::int64_t> when(0, kMediaMinutes * 60000 - 1);
    std::uniform_int_distribution<int> length(2, 24);
    const QString glyphs = QStringLiteral("弹幕测试哈哈好看前方高能awesome 233");
    std::vector<vell::Bullet> bullets;
    for (int i = 0; i < kCommentsPerMinute * kMediaMinutes; ++i) {
        std::string text;
        const int n = length(random);
        for (int c = 0; c < n; ++c)
            text += glyphs.mid(static_cast<int>(random() % glyphs.size()), 1).toStdString();
        bullets.push_back(
            {when(random), i % 50 == 0 ? vell::BarrageLevel::high : vell::BarrageLevel::low, text});
    }
    auto& controller = *wall.controller();
    controller.play(0);
    controller.append(bullets, 0);

    QImage target(width, playerHeight, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> frameUs;
    std::vector<double> frameCpuUs;
    std::size_t peak = 0;
    QElapsedTimer timer;
    // 7200 frames; each three advance 16 + 17 + 17 = 50 ms, so 2400 such groups cover exactly
    // 120000 ms.
    const int frames = kMediaMinutes * 60 * 60;
    for (auto _ : state) {
        frameUs.clear();
        frameCpuUs.clear();
        for (int frame = 0; frame < frames; ++frame) {
            // Clearing the image comes before the timer starts, so it is not part of the frame's
            // figure.
            target.fill(Qt::transparent);
            timer.start();
            const double cpuStart = threadCpuUs();
            // 16, 17, 17 ms: 60 frames a second.
            clock.advance(frame % 3 == 0 ? 16 : 17);
            {
                // The inner scope ends the painter before the timers are read and before the image
                // is cleared again.
                QPainter painter(&target);
                wall.paintBullets(painter);
            }
            frameUs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e3);
            frameCpuUs.push_back(threadCpuUs() - cpuStart);
            // Counted after both readings, so the scan costs the frame nothing. A bullet partly
            // past either edge still counts.
            const auto onScreen =
                std::count_if(wall.bulletViews().begin(), wall.bulletViews().end(),
                              [&](const auto& v) { return v->x() < width && v->x() + v->pos->width > 0; });
            peak = std::max(peak, static_cast<std::size_t>(onScreen));
        }
    }
    state.counters["frame_us_p50"] = quantile(frameUs, 0.5);
    state.counters["frame_us_p99"] = quantile(frameUs, 0.99);
    state.counters["frame_us_max"] = quantile(frameUs, 1.0);
    state.counters["cpu_us_p50"] = quantile(frameCpuUs, 0.5);
    state.counters["cpu_us_p99"] = quantile(frameCpuUs, 0.99);
    state.counters["peak_bullets_on_screen"] = static_cast<double>(peak);
    state.counters["tracks"] = wall.tracks().totalChannels();
    state.counters["bullets_fired"] = static_cast<double>(wall.processedCount());
}

void BM_BarrageWallFrame1080FullLayer(benchmark::State& state) {
    runFrames(state, 1920, 1080, 1.0);
}
// One iteration is already 7200 frames; a second would continue with the same wall and an already
// advanced clock.
BENCHMARK(BM_BarrageWallFrame1080FullLayer)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BarrageWallFrame720DefaultLayer(benchmark::State& state) {
    // The layer is 720 * 0.4 = 288 pixels high, while the image stays 720.
    runFrames(state, 1280, 720, 0.4);
}
BENCHMARK(BM_BarrageWallFrame720DefaultLayer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
