#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QLoggingCategory>
#include <memory>
#include <vector>

#include "plugins/sim_engine/sim_engine.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/singletons.h"
#include "toolkit/time/fake_clock.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace {

// Heap bytes in use: what the players leave behind, whatever the allocator keeps mapped.
long heapInUse() {
    return static_cast<long>(mallinfo2().uordblks);
}

// The whole life of one player on the simulated engine, on virtual time: created,
// initialised, played for 10 s (about 33 position polls, each a progress event through
// the store and one observer), then destroyed.
void BM_PlayerCreatePlayDispose(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    std::int64_t progressEvents = 0;
    // The kit's debug lines would be most of the cost.
    QLoggingCategory::setFilterRules("pelk.kit.*.debug=false");
    long heapGrowth = 0;
    for (auto _ : state) {
        const long heapStart = heapInUse();
        {
            toolkit::FakeClock clock;
            plugins::SimEngine engine;
            engine.setMedia({.durationMs = 3'600'000});
            for (int i = 0; i < players; ++i) {
                vell::VideoSource source;
                source.url = "https://h/v" + std::to_string(i) + ".mp4";
                auto player = std::make_unique<vell::ZentaPlayerController>(source);
                player->addVideoObserver([&](const vell::VideoStateEvent& e) {
                    if (e.eventId == "onProgressUpdate") ++progressEvents;
                });
                toolkit::detach(player->startPlay());
                clock.advance(100);    // "initialized"
                clock.advance(10000);  // 10 s of playback
                toolkit::detach(player->destroy());
                toolkit::drainPosted();
            }
            toolkit::drainPosted();
        }
        toolkit::Singletons::resetAll();
        toolkit::drainPosted();
        heapGrowth = heapInUse() - heapStart;
    }
    const auto total = static_cast<double>(state.iterations()) * players;
    state.counters["players"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    state.counters["us_per_player"] =
        benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["progress_events"] =
        static_cast<double>(progressEvents) / static_cast<double>(state.iterations());
    state.counters["us_per_progress_event"] = benchmark::Counter(
        static_cast<double>(progressEvents), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // After the players, the engine and the process-wide instances are gone (last round).
    state.counters["heap_growth_bytes"] = static_cast<double>(heapGrowth);
}
BENCHMARK(BM_PlayerCreatePlayDispose)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
