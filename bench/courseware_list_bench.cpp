#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "pelk_video_paly/biz/courseware/course_actions.h"
#include "pelk_video_paly/biz/courseware/widget/courseware_content.h"
#include "pelk_video_paly/biz/courseware/widget/courseware_panel.h"
#include "pelk_video_paly/store/app_store.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/app_font.h"
#include "toolkit/ui/virtual_list.h"

// The courseware tab over a long lecture: 300 pages, their summaries of one to eight
// lines (a third of them folded). Opening the tab measures every summary once and
// paints the first screen; a scroll frame moves the list and paints the side panel.
// ./pelk_bench --benchmark_filter=Courseware
namespace {

constexpr int kPages = 300;
constexpr int kWidth = 354;
constexpr int kHeight = 760;

void putLongCourseware() {
    static bool done = false;
    if (done) return;
    done = true;
    toolkit::useAppFont();
    static const char* sentence = "本页讲解了函数的极限与连续性，并给出了若干例题。";
    auto data = std::make_shared<pelk::CourseData>();
    data->task = pelk::CourseTask{.taskId = "t", .status = 2};
    pelk::CourseDetail detail;
    for (int i = 0; i < kPages; ++i) {
        auto node = std::make_shared<pelk::CourseNode>();
        node->id = "p" + std::to_string(i);
        node->start = std::int64_t(i) * 20000;
        std::string summary;
        for (int s = 0; s <= i % 8; ++s) summary += (s % 3 == 2 ? "\n" : "") + std::string(sentence);
        node->summary = summary;
        detail.detailList.push_back(std::move(node));
    }
    data->detail = std::move(detail);
    pelk::store().dispatch(
        pelk::CourseUpdateAction{.data = data, .panelState = pelk::CoursePanelState::content});
    toolkit::drainPosted();
}

// Opening the tab: the panel with its page list built, laid out and painted once.
void CoursewareTabOpen(benchmark::State& state) {
    putLongCourseware();
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        pelk::CoursewarePanel panel;
        panel.resize(kWidth, kHeight);
        QPainter painter(&frame);
        panel.render(&painter);
    }
}
BENCHMARK(CoursewareTabOpen)->Unit(benchmark::kMillisecond);

// One frame of a scroll: the list moves by a wheel step's share and the panel paints.
void CoursewareScrollFrame(benchmark::State& state) {
    putLongCourseware();
    pelk::CoursewareContent content;
    content.resize(kWidth, kHeight);
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    auto* list = content.list();
    double offset = 0;
    for (auto _ : state) {
        offset += 37;
        if (offset > list->maxScrollExtent()) offset = 0;
        list->jumpTo(offset);
        QPainter painter(&frame);
        content.render(&painter);
    }
}
BENCHMARK(CoursewareScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
