/*
 * Each benchmark first puts one shared transcript into the global store, then makes its own panel,
 * which is handed no text directly. Only the build benchmark creates its panel inside the timed
 * loop; the others time one operation on a panel made beforehand.
 */
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/biz/document/doc_panel.h"
#include "pelk_video_paly/store/app_store.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/app_font.h"

// The transcript panel over a long video's transcript: 600 paragraphs of 50 timed words
// (30,000 words). Building measures every paragraph once; a progress update or an
// offset afterwards is a lookup and a sum; a paint draws only the rows it is asked for.
// ./pelk_bench --benchmark_filter=TranscriptPanel
namespace {

constexpr int kParagraphs = 600;
constexpr int kWords = 50;

// The benchmark library may call a benchmark function several times while it settles the iteration
// count, so the static flag keeps the store from being filled again on each call.
void putLongTranscript() {
    static bool done = false;
    if (done) return;
    done = true;
    toolkit::useAppFont();
    pelk::AIFullTextTask task;
    task.taskId = "t";
    task.taskTypeCode = 101;
    task.taskType = pelk::AITaskType::fullText;
    task.taskStatusCode = 2;
    task.taskStatus = pelk::AITaskStatus::success;
    static const char* texts[] = {"我们", "今天", "讨论", "一下", "这个", "问题", "的", "方法", "，", "。"};
    int id = 0;
    for (int p = 0; p < kParagraphs; ++p) {
        pelk::AIFullTextParagraph paragraph;
        paragraph.paragraph_id = std::to_string(p);
        for (int w = 0; w < kWords; ++w) {
            // Words start 400 ms apart and last 350 ms: p = 2, w = 3 gives (2 * 50 + 3) * 400 =
            // 41,200 ms, ending at 41,550, with 50 ms of silence before the next.
            const std::int64_t start = (std::int64_t(p) * kWords + w) * 400;
            // A sid covers twelve words in a row and can cross a paragraph's end: words 48 and 49
            // close paragraph 0 with sid 4, which goes on through word 59.
            paragraph.words.push_back({.id = std::to_string(id++),
                                       .sid = std::to_string((p * kWords + w) / 12),
                                       .paragraphId = paragraph.paragraph_id,
                                       .speakerId = "1",
                                       .startTime = start,
                                       .endTIme = start + 350,
                                       .text = texts[(p + w) % 10]});
        }
        task.data.paragraphs.push_back(std::move(paragraph));
    }
    pelk::store().dispatch(pelk::AISummaryUpdateAction{
        .vmFullText = pelk::VMFullText{std::make_shared<const pelk::AIFullTextTask>(std::move(task))}});
    toolkit::drainPosted();
}

void TranscriptPanelBuild(benchmark::State& state) {
    putLongTranscript();
    for (auto _ : state) {
        pelk::DocPanel panel(nullptr);
        benchmark::DoNotOptimize(panel.heightForWidth(0));
    }
}
BENCHMARK(TranscriptPanelBuild)->Unit(benchmark::kMillisecond);

void TranscriptPanelProgress(benchmark::State& state) {
    putLongTranscript();
    pelk::DocPanel panel(nullptr);
    std::int64_t ms = 0;
    // 600 * 50 * 400 = 12,000,000 ms, a multiple of the 600 ms step, so the position wraps to
    // exactly 0 after 20,000 updates. A step is one and a half words, so the position lands in a
    // different word each time.
    const std::int64_t end = std::int64_t(kParagraphs) * kWords * 400;
    for (auto _ : state) {
        // A step of 600 ms each time: every update is followed, found and highlighted.
        ms = (ms + 600) % end;
        panel.updateDocPlayPos(ms);
    }
}
BENCHMARK(TranscriptPanelProgress)->Unit(benchmark::kMicrosecond);

void TranscriptPanelOffset(benchmark::State& state) {
    putLongTranscript();
    pelk::DocPanel panel(nullptr);
    int index = 0;
    for (auto _ : state) {
        // 37 and 600 share no factor, so the index visits all the paragraphs before it repeats
        // one.
        index = (index + 37) % kParagraphs;
        benchmark::DoNotOptimize(panel.offsetUtilPara(index));
    }
}
BENCHMARK(TranscriptPanelOffset)->Unit(benchmark::kMicrosecond);

void TranscriptPanelPaint(benchmark::State& state) {
    putLongTranscript();
    pelk::DocPanel panel(nullptr);
    // At its full height the panel holds every row, so the region given to render() alone limits
    // what is drawn.
    panel.resize(int(pelk::DocPanel::kTextWidth), panel.heightForWidth(0));
    panel.updateDocPlayPos(std::int64_t(kParagraphs / 2) * kWords * 400, true);
    // A side panel's height of rows in the middle of the transcript.
    const int top = panel.rowTop(kParagraphs / 2);
    const QRect visible(0, top, panel.width(), 800);
    QImage image(visible.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Clearing is part of the measured time; without it, translucent pixels would build up
        // over the previous pass.
        image.fill(Qt::transparent);
        panel.render(&image, QPoint(), QRegion(visible), QWidget::DrawChildren);
    }
    state.counters["rows"] = double(panel.lastPainted().size());
}
BENCHMARK(TranscriptPanelPaint)->Unit(benchmark::kMillisecond);

}  // namespace
