#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "bench/frame_timing.h"
#include "pelk_video_paly/component/slider/video_sliders.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/toolbar.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/singletons.h"
#include "toolkit/ui/overlay_host.h"

namespace {

constexpr std::int64_t kDurationMs = 61000;
// The player's position polls come about every 300 ms.
constexpr std::int64_t kTickMs = 300;

using bench::quantile;
using bench::threadCpuUs;

// A 1280 x 720 window with the bar where the video area puts it.
struct BarWindow {
    BarWindow() {
        window.resize(1280, 720);
        toolbar = new pelk::Toolbar(&window);
        toolbar->placeIn(window.rect().adjusted(0, 0, -1, -1));
        window.show();
        QApplication::processEvents();
    }
    ~BarWindow() {
        window.close();
        toolkit::drainPosted();
    }
    // Where the pointer rests: over the middle of the progress bar.
    void restPointerOnBar() {
        QWidget* slider = toolbar->sliders();
        const QPoint at = slider->mapTo(&window, QPoint(slider->width() / 2, slider->height() / 2));
        QWidget* target = window.childAt(at);
        if (!target) return;
        const QPoint local = target->mapFrom(&window, at);
        QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QApplication::processEvents();
    }

    QWidget window;
    pelk::Toolbar* toolbar = nullptr;
};

void reportFrames(benchmark::State& state, const std::vector<double>& frameUs) {
    state.counters["paint_us_p50"] = quantile(frameUs, 0.5);
    state.counters["paint_us_p99"] = quantile(frameUs, 0.99);
    state.counters["paint_us_max"] = quantile(frameUs, 1.0);
}

// One window frame while the video plays and the pointer rests on the bar: a progress
// notice reaches every observer (the slider and the time texts), then the bar and its
// children paint what changed.
void BM_ControlBarPaintPerProgressTick(benchmark::State& state) {
    BarWindow bar;
    bar.restPointerOnBar();
    std::vector<double> frameUs;
    std::int64_t position = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        position = (position + kTickMs) % kDurationMs;
        timer.start();
        pelk::videoManager().notifyObserver(
            [&](pelk::VideoManagerEventObserver& o) { o.onDidUpdateProgress(position, kDurationMs); });
        bar.toolbar->repaint();
        frameUs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e3);
    }
    reportFrames(state, frameUs);
    // 1 when the hover preview has its entry on the window, as it does with the pointer on the bar.
    state.counters["preview_entries"] =
        static_cast<double>(toolkit::OverlayHost::of(bar.toolbar).entries().size());
}
BENCHMARK(BM_ControlBarPaintPerProgressTick)->Unit(benchmark::kMicrosecond);

// The layout and paint of a resized window: the bar moves, the row is laid out again
// (crossing the width where the wide-only places come and go) and everything repaints.
void BM_ControlBarResize(benchmark::State& state) {
    BarWindow bar;
    std::vector<double> frameUs;
    const int widths[] = {1280, 700, 585, 1600};
    std::size_t i = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        const QRect area(0, 0, widths[i++ % std::size(widths)], 719);
        timer.start();
        bar.toolbar->placeIn(area);
        bar.toolbar->repaint();
        frameUs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e3);
    }
    reportFrames(state, frameUs);
}
BENCHMARK(BM_ControlBarResize)->Unit(benchmark::kMicrosecond);

// The UI thread's CPU per progress notice with the bar shown (Arg 1) against hidden
// (Arg 0): hidden, the texts change without a redraw.
void BM_ControlBarCpuShownVsHidden(benchmark::State& state) {
    const bool shown = state.range(0) != 0;
    BarWindow bar;
    bar.toolbar->setVisible(shown);
    QApplication::processEvents();
    std::int64_t position = 0;
    const double cpuStart = threadCpuUs();
    for (auto _ : state) {
        position = (position + kTickMs) % kDurationMs;
        pelk::videoManager().notifyObserver(
            [&](pelk::VideoManagerEventObserver& o) { o.onDidUpdateProgress(position, kDurationMs); });
        // The window's frame: whatever the notice marked dirty paints now.
        QApplication::processEvents();
    }
    state.counters["cpu_us_per_tick"] = (threadCpuUs() - cpuStart) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ControlBarCpuShownVsHidden)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
