// The series panel's list at its real size, over a 5,000-entry series, once as a
// normal list and once as a backup list over 24 months:
//   (a) from dispatching the state to the panel's first paint,
//   (b) a scroll from top to bottom at 60 steps a second, layout plus paint per frame,
//   (c) appending a 25-entry page at the end, and whether any built row was built again.
// Prints median, p99 and maximum of each, in milliseconds of the UI thread's CPU time.
// Run from a Release build under Xvfb: xvfb-run -a ./build/bench/bench/series_list

#include <QDateTime>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "bench/bench_app.h"
#include "pelk_video_paly/biz/series/store/cloud_video_series_page_actions.h"
#include "pelk_video_paly/biz/series/widgets/series_panel.h"
#include "pelk_video_paly/biz/series/widgets/series_video_list.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/app_font.h"
#include "toolkit/prefs/preferences.h"
#include "toolkit/time/fake_clock.h"

namespace {

constexpr int kEntries = 5000;
constexpr int kPage = 25;
constexpr int kFirstPaintRuns = 20;
// 60 steps a second at a brisk 1,800 px/s.
constexpr double kStep = 30;

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Figures {
    double median = 0, p99 = 0, max = 0;
};
Figures figures(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[size_t(q * double(v.size() - 1))]; };
    return {at(0.5), at(0.99), v.back()};
}
void print(const char* what, const std::vector<double>& samples) {
    const Figures f = figures(samples);
    std::printf("  %-34s median %7.3f  p99 %7.3f  max %7.3f ms  (n=%zu)\n", what, f.median, f.p99, f.max,
                samples.size());
}

std::vector<pelk::SeriesVideoPtr> videos(int from, int count, bool backup) {
    std::vector<pelk::SeriesVideoPtr> out;
    const std::int64_t start = QDateTime(QDate(2024, 12, 28), QTime(12, 0)).toMSecsSinceEpoch();
    for (int i = from; i < from + count; ++i) {
        // A backup spreads over 24 months, newest first.
        const std::int64_t shot = start - std::int64_t(i) * (730LL * 86400000LL / kEntries);
        out.push_back(std::make_shared<pelk::CloudVideoTabSeriesVideo>(toolkit::Json{
            {"fid", "v" + std::to_string(i)},
            {"file_name",
             (backup ? "VID_2024" : "第") + std::to_string(i + 1) + (backup ? ".mp4" : "集 很长的名字.mp4")},
            {"duration", 1500},
            {"l_shot_at", shot},
            {"video_max_resolution", i % 2 ? "super" : "high"},
            {"last_play_info", {{"time", (i * 37) % 1500}}}}));
    }
    return out;
}

pelk::CloudVideoSeriesPageState stateOf(const std::vector<pelk::SeriesVideoPtr>& list, bool backup) {
    pelk::CloudVideoSeriesPageState state;
    pelk::SeriesInfo info;
    info.seriesId = "bench";
    info.seriesName = backup ? "手机相册备份" : "五千集的连续剧";
    info.source = backup ? "qq" : "normal";
    state.series = info;
    state.videoList = list;
    state.playingVideo = list[42];
    return state;
}

void run(bool backup) {
    std::printf("%s list, %d entries:\n", backup ? "backup" : "normal", kEntries);
    const auto all = videos(0, kEntries, backup);

    std::vector<double> firstPaint;
    std::unique_ptr<QWidget> window;
    pelk::SeriesPanel* panel = nullptr;
    for (int run = 0; run < kFirstPaintRuns; ++run) {
        window = std::make_unique<QWidget>();
        window->resize(354, 720);
        panel = new pelk::SeriesPanel(window.get());
        panel->setGeometry(0, 0, 354, 720);
        window->show();
        toolkit::drainPosted();
        const double t0 = threadCpuMs();
        panel->seriesStore().dispatch(pelk::UpdateStateAction{stateOf(all, backup)});
        toolkit::drainPosted();
        window->repaint();
        firstPaint.push_back(threadCpuMs() - t0);
    }
    print("(a) dispatch to first paint", firstPaint);

    auto* list = panel->list();
    std::vector<double> frames;
    for (double offset = 0; offset < list->maxScrollExtent(); offset += kStep) {
        const double t0 = threadCpuMs();
        list->jumpTo(offset);
        window->repaint();
        frames.push_back(threadCpuMs() - t0);
        toolkit::drainPosted();
    }
    print("(b) scroll frame: layout + paint", frames);
    const auto over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16.7; });
    std::printf("  frames over 16.7 ms: %ld of %zu\n", long(over), frames.size());

    std::vector<double> appends;
    std::vector<pelk::SeriesVideoPtr> grown = all;
    bool rebuilt = false;
    for (int page = 0; page < 20; ++page) {
        // Near the end, short of the 90 px within which the panel would ask for a page
        // itself (the bench has no cloud to answer it).
        list->jumpTo(list->maxScrollExtent() - 100);
        toolkit::drainPosted();
        std::map<int, QWidget*> before;
        for (int i : list->builtIndexes()) before[i] = list->builtRow(i);
        const auto more = videos(int(grown.size()), kPage, backup);
        grown.insert(grown.end(), more.begin(), more.end());
        auto next = stateOf(grown, backup);
        const double t0 = threadCpuMs();
        // As the panel's own thunks hand their new state over.
        panel->seriesStore().dispatch(pelk::UpdateStateAction{std::move(next)});
        toolkit::drainPosted();
        appends.push_back(threadCpuMs() - t0);
        for (const auto& [i, row] : before) rebuilt |= list->builtRow(i) != row;
    }
    print("(c) append a 25-entry page", appends);
    std::printf("  a built row built again: %s\n\n", rebuilt ? "yes" : "no");
    window.reset();
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchApp app(argc, argv);
    toolkit::useAppFont();
    toolkit::Preferences::useInMemory();
    toolkit::FakeClock clock;
    run(false);
    run(true);
    return 0;
}
