#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "brel_uploader/brel_uploader.h"
#include "high_available/performance.h"
#include "pelk_video_paly/brel/brel.h"
#include "plugins/app_monitor_plugin.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/singletons.h"

namespace {

// Business records from feature code all the way to the monitoring SDK's file: the
// facade, the monitor, the uploader and the channel run on the UI thread, timed here;
// the plug-in's file writes run on its own thread and are outside the timing.
void BM_BrelEventThroughMonitorUploaderAndPlugin(benchmark::State& state) {
    const QTemporaryDir dir;
    auto plugin = std::make_unique<plugins::AppMonitorPlugin>(dir.filePath("records.jsonl"));
    auto uploader =
        std::make_unique<brel::BrelUploader>(toolkit::Json{{"player_type", "video"}}, "3.7.3", "3.7.3",
                                             "5.1.0", std::nullopt, brel::BrelSettings{});
    ha::Performance::instance().init({});
    toolkit::drainPosted();

    pelk::Monitor monitor;
    monitor.msg = "接口请求耗时";
    monitor.code = pelk::BrelCode::apiRequest;
    monitor.cost = 123.0;
    monitor.c1 = "/api/filemetas";
    monitor.c2 = 200;
    monitor.data = ha::CustomValues{{"b1", "request-id"}};
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) pelk::Brel::event(true, monitor);
        toolkit::drainPosted();
    }
    plugin->flush();
    state.counters["us_per_record"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * batch,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    uploader.reset();
    plugin.reset();
    toolkit::Singletons::resetAll();
}
BENCHMARK(BM_BrelEventThroughMonitorUploaderAndPlugin)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
