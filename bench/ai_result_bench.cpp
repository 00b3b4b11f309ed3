#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "fake_cloud/ai_transcript.h"
#include "pelk_video_paly/biz/ai/ai_doc_result_reader.h"
#include "pelk_video_paly/biz/ai/ai_summary_service.h"
#include "pelk_video_paly/biz/ai/ai_task.h"
#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/store/app_store.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/json/json_parse.h"

namespace {

using toolkit::Json;

// The result reply of a two-hour video's transcript with every word's timing.
const std::string& twoHourResultText() {
    static const std::string text =
        Json{{"code", 0},
             {"msg", "ok"},
             {"data",
              {{"task_list", {fake_cloud::finishedTranscriptTask("t", fake_cloud::kTwoHourTranscript)}}}}}
            .dump();
    return text;
}

// As the result call reads its reply: the transcript's words built while the text is
// read, the rest of the reply as JSON.
std::shared_ptr<const pelk::AIFullTextTask> transcriptOf(const std::string& text) {
    toolkit::JsonLimits limits;
    limits.maxTextBytes = pelk::kAIDocResultMaxBytes;
    pelk::AIDocResultBody read = pelk::readAIDocResult(text, limits);
    auto object = std::make_shared<const Json>(std::move(read.body["data"]["task_list"][0]));
    return std::make_shared<const pelk::AIFullTextTask>(
        pelk::AIFullTextTask::fromJson(std::move(object), std::move(read.transcripts[0])));
}

// The result reply's text to the transcript task the panel shows: the bounded reading and
// the typed words.
void BM_TwoHourResultIntoFullTextTask(benchmark::State& state) {
    const std::string& text = twoHourResultText();
    std::size_t words = 0;
    for (auto _ : state) {
        const auto task = transcriptOf(text);
        words = 0;
        for (const auto& paragraph : task->data.paragraphs) words += paragraph.words.size();
        benchmark::DoNotOptimize(words);
    }
    state.counters["reply_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_TwoHourResultIntoFullTextTask)->Unit(benchmark::kMillisecond);

// The bounded parse of the whole reply into JSON alone, for comparison with the whole
// way into the task.
void BM_TwoHourResultBoundedParseOnly(benchmark::State& state) {
    const std::string& text = twoHourResultText();
    toolkit::JsonLimits limits;
    limits.maxTextBytes = pelk::kAIDocResultMaxBytes;
    for (auto _ : state) {
        Json reply = toolkit::parseJson(text, limits);
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_TwoHourResultBoundedParseOnly)->Unit(benchmark::kMillisecond);

// A plain update of the application store while the slice holds that transcript: the
// store compares and copies slices, which must not walk the transcript.
void BM_DispatchWithTwoHourTranscriptInTheSlice(benchmark::State& state) {
    auto& s = pelk::store();
    s.dispatch(
        pelk::AISummaryUpdateAction{.pageStatus = pelk::AISummaryPageStatus::success,
                                    .vmFullText = pelk::VMFullText{transcriptOf(twoHourResultText())}});
    bool open = false;
    for (auto _ : state) {
        open = !open;
        s.dispatch(pelk::AISummaryUpdateAction{.forceShowEntry = open});
        toolkit::drainPosted();
    }
}
BENCHMARK(BM_DispatchWithTwoHourTranscriptInTheSlice)->Unit(benchmark::kMicrosecond);

}  // namespace
