/*
 * Measures how the cost of one store dispatch grows with the number of connected views. Connectors
 * are attached before timing starts, and each iteration changes the volume they select, then
 * drains the posted work so that delivery falls inside the measurement.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/video_actions.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/store/store_connector.h"

namespace {

// Equality covers both fields, so a new volume alone makes two models differ.
struct ProgressViewModel {
    bool isPlaying = false;
    double volume = 0;
    bool operator==(const ProgressViewModel&) const = default;
};

// One plain action through the whole application store, with its notification
// delivered to a handful of connected views, as the controls do on every change.
void BM_DispatchPlainActionWithConnectedViews(benchmark::State& state) {
    auto& s = pelk::store();
    const int views = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<toolkit::StoreConnector<ProgressViewModel>>> connectors;
    int rebuilds = 0;
    for (int i = 0; i < views; ++i) {
        connectors.push_back(std::make_unique<toolkit::StoreConnector<ProgressViewModel>>(
            nullptr, s,
            [](const pelk::AppState& a) {
                return ProgressViewModel{a.video.isPlaying, a.video.volume};
            },
            [&rebuilds](const ProgressViewModel&) { ++rebuilds; }));
    }
    double volume = 0;
    for (auto _ : state) {
        // Runs 1, 2 and so on to 100, then 0 again, so consecutive dispatches never carry the same
        // volume.
        volume = volume >= 100 ? 0 : volume + 1;
        s.dispatch(pelk::UpdateVideoStateAction{.volume = volume});
        toolkit::drainPosted();
    }
    // With 5 views each rebuilt once per dispatch, this reads 5.
    state.counters["rebuilds_per_dispatch"] =
        benchmark::Counter(static_cast<double>(rebuilds) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DispatchPlainActionWithConnectedViews)->Arg(1)->Arg(5)->Arg(20);

}  // namespace
