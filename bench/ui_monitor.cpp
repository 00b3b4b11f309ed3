// What the UI monitor costs the window, on a 1280×720 video window with its side-panel
// list open (the series panel over 5,000 entries), a real widget tree painted off screen:
//   (a) per frame: both frame events through every recorder and processor, with the
//       scroll offsets sampled after a touch while the list scrolls;
//   (b) per pointer event;
//   (c) one walk of the tree: the scrollables, the coverage and the content test.
// Prints median, p99 and maximum in microseconds of the UI thread's CPU time. The goal
// for (a) and (b) is a median under 1 % of a 60 Hz frame (167 µs), for (c) under 1 ms.
// Run from a Release build: ./build/bench/bench/ui_monitor

#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_app.h"
#include "bench/frame_timing.h"
#include "brel_uploader/brel_uploader.h"
#include "high_available/frame/scroll_sampler.h"
#include "high_available/page_time/cover_calculate.h"
#include "high_available/performance.h"
#include "pelk_video_paly/biz/series/store/cloud_video_series_page_actions.h"
#include "pelk_video_paly/biz/series/widgets/series_panel.h"
#include "pelk_video_paly/biz/series/widgets/series_video_list.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/toolbar.h"
#include "plugins/app_monitor_plugin.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/app_font.h"
#include "toolkit/prefs/preferences.h"
#include "toolkit/time/fake_clock.h"
#include "toolkit/ui/virtual_list.h"
#include "toolkit/ui/widget_tree.h"
#include "vell_video_plugin/api/texture_view.h"

namespace {

constexpr int kEntries = 5000;
constexpr int kFrames = 2000;
constexpr int kWalks = 300;

using bench::quantile;
using bench::threadCpuUs;

void print(const char* what, const std::vector<double>& v) {
    std::printf("  %-44s median %8.2f  p99 %8.2f  max %8.2f us  (n=%zu)\n", what, quantile(v, 0.5),
                quantile(v, 0.99), quantile(v, 1.0), v.size());
}

std::vector<pelk::SeriesVideoPtr> videos() {
    std::vector<pelk::SeriesVideoPtr> out;
    for (int i = 0; i < kEntries; ++i) {
        out.push_back(std::make_shared<pelk::CloudVideoTabSeriesVideo>(
            toolkit::Json{{"fid", "v" + std::to_string(i)},
                          {"file_name", "第" + std::to_string(i + 1) + "集 很长的名字.mp4"},
                          {"duration", 1500},
                          {"video_max_resolution", "high"},
                          {"last_play_info", {{"time", (i * 37) % 1500}}}}));
    }
    return out;
}

// The video window's parts as it lays them out with the side panel open.
struct VideoWindow {
    VideoWindow() {
        window.resize(1280, 720);
        auto* picture = new vell::TextureView(1, &window);
        picture->setGeometry(0, 0, 926, 720);
        auto* toolbar = new pelk::Toolbar(&window);
        toolbar->placeIn(QRect(0, 0, 926, 720));
        panel = new pelk::SeriesPanel(&window);
        panel->setGeometry(926, 0, 354, 720);
        window.show();
        toolkit::drainPosted();
        pelk::CloudVideoSeriesPageState state;
        pelk::SeriesInfo info;
        info.seriesId = "bench";
        info.seriesName = "五千集的连续剧";
        info.source = "normal";
        state.series = info;
        state.videoList = videos();
        state.playingVideo = state.videoList[42];
        panel->seriesStore().dispatch(pelk::UpdateStateAction{state});
        toolkit::drainPosted();
        window.repaint();
    }
    QWidget window;
    pelk::SeriesPanel* panel = nullptr;
};

void push(std::shared_ptr<ha::BaseEvent> event) {
    ha::Performance::instance().pushEvent(std::move(event));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::BenchApp app(argc, argv);
    toolkit::useAppFont();
    toolkit::Preferences::useInMemory();
    toolkit::FakeClock clock;
    QTemporaryDir records;
    plugins::AppMonitorPlugin plugin(records.filePath("brel_records.jsonl"));
    brel::BrelUploader uploader(toolkit::Json::object(), "3.7.3", "3.7.3", "bench", std::nullopt, {});
    ha::Performance::instance().init({});
    clock.flush();

    VideoWindow video;
    QWidget* root = &video.window;
    auto* list = video.panel->list();
    std::printf("UI monitor on a 1280x720 video window with the series list open (%d entries):\n", kEntries);

    push(std::make_shared<ha::RouterEvent>(ha::RouterEventType::push,
                                           std::make_shared<ha::PageInfoData>("1", "/")));
    ha::PointerEvent down;
    down.kind = ha::PointerEvent::Kind::down;
    push(std::make_shared<ha::UserInputEvent>(down));

    std::vector<double> frames;
    std::vector<double> pointers;
    ha::PointerEvent move;
    move.kind = ha::PointerEvent::Kind::move;
    double offset = 0;
    for (int i = 0; i < kFrames; ++i) {
        // The list moves between frames, as a scroll would move it.
        offset = offset + 30 > list->maxScrollExtent() ? 0 : offset + 30;
        list->jumpTo(offset);
        toolkit::drainPosted();
        double t0 = threadCpuUs();
        push(std::make_shared<ha::UserInputEvent>(move));
        pointers.push_back(threadCpuUs() - t0);
        t0 = threadCpuUs();
        push(std::make_shared<ha::RenderEvent>(ha::RenderEventType::beginFrame));
        push(std::make_shared<ha::RenderEvent>(ha::RenderEventType::endFrame, QPointer<QObject>(root)));
        frames.push_back(threadCpuUs() - t0);
        clock.advance(16);
    }
    print("(a) frame: begin + end through the monitor", frames);
    print("(b) pointer event through the monitor", pointers);

    std::vector<double> scrollables, coverage, content, walks;
    for (int i = 0; i < kWalks; ++i) {
        double t0 = threadCpuUs();
        const auto found = ha::getScrollRenderObject(root);
        const double t1 = threadCpuUs();
        const auto percent = ha::CoverCalculate::calculateCoverage(root);
        const double t2 = threadCpuUs();
        const bool shows = toolkit::widget_tree::showsContent(root);
        const double t3 = threadCpuUs();
        scrollables.push_back(t1 - t0);
        coverage.push_back(t2 - t1);
        content.push_back(t3 - t2);
        walks.push_back(t3 - t0);
        if (i == 0)
            std::printf("  tree: %zu scrollable(s), %s, content %s\n", found.size(),
                        percent.toString().c_str(), shows ? "yes" : "no");
    }
    print("(c) walk: scrollables", scrollables);
    print("(c) walk: coverage", coverage);
    print("(c) walk: content test", content);
    print("(c) walk: all three", walks);
    clock.advance(2000);
    return 0;
}
