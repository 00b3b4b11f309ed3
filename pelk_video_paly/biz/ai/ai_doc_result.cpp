/*
 * Turns a result reply into the view models of the AI summary slice and reports on its tasks along
 * the way. The task objects are moved out of the reply body, each is read once as a general task
 * for its kind and status and once more as its own kind, and a single dispatch at the end hands
 * the view models and the page status to the store. Transcripts that were read apart from the body
 * are joined to their tasks by position, so the order of the task list has to survive every step.
 */
#include "pelk_video_paly/biz/ai/ai_doc_result.h"

#include <memory>
#include <optional>

#include "pelk_video_paly/biz/ai/ai_service_reply.h"
#include "pelk_video_paly/biz/ai/ai_summary_report.h"
#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/ai/ai_task.h"
#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {
namespace {

using toolkit::Json;

const char* moduleOf(AITaskType type) {
    switch (type) {
        case AITaskType::fullText:
            return "asr";
        case AITaskType::fullTextAbstract:
            return "abstract";
        case AITaskType::sectionSummary:
            return "section";
        case AITaskType::xmind:
            return "mindmap";
        case AITaskType::unknown:
            break;
    }
    // Reached for the unknown kind and for a value outside the enum; without a default label the
    // compiler can warn when a new kind is left out of the switch.
    return "unknow";
}

void reportFinished(const AITask& task, std::int64_t elapsedMs, bool contentFlag) {
    // The text "null", not a JSON null, is sent for kinds without sections; a section summary with
    // three chapters sends the number 3.
    Json sectionNum = "null";
    if (task.taskType == AITaskType::sectionSummary) {
        const Json& detail = Tools::parseMap(ToolsExt::at(*task.json, "auto_chapters_detail"));
        sectionNum = ToolsExt::getList(detail, "auto_chapters").size();
    }
    reportAISummaryStat(AISummaryStat::customLoadingResult(),
                        {{"module", moduleOf(task.taskType)},
                         {"loading_result", task.taskStatus == AITaskStatus::success ? "success" : "fail"},
                         {"loading_status", task.taskStatusCode},
                         {"predict_wait_time", task.predictCompleteTime},
                         {"time_consuming", elapsedMs},
                         {"error_msg", task.msg},
                         {"content_type", contentFlag ? "1" : "0"},
                         {"task_id", task.taskId},
                         {"section_num", sectionNum}});
}

void reportToMonitoring(const AITask& task, std::int64_t elapsedMs, const std::string& fid,
                        bool isFirstPolling) {
    Monitor monitor{.code = BrelCode::aiDoc,
                    .cost = static_cast<double>(elapsedMs),
                    .c1 = fid,
                    .c2 = task.taskId,
                    .c3 = aiTaskTypeName(task.taskType),
                    .c4 = aiTaskStatusName(task.taskStatus)};
    switch (task.taskStatus) {
        case AITaskStatus::fail:
        case AITaskStatus::notSupport:
        case AITaskStatus::notExist:
            monitor.msg = "AI文稿失败";
            Brel::fail(monitor);
            break;
        case AITaskStatus::running:
            // Polling repeats while a task runs, so a running task is reported on the first poll
            // and not again in every cycle.
            if (!isFirstPolling) break;
            monitor.msg = "AI文稿轮询中";
            Brel::success(monitor);
            break;
        case AITaskStatus::success:
            monitor.msg = "AI文稿轮询成功";
            Brel::success(monitor);
            break;
    }
}

// The reply's task objects, taken out of it rather than copied.
std::vector<std::shared_ptr<const Json>> takeTaskObjects(AIServiceReply& reply) {
    // No element is skipped, even one that is not an object, so an index in the result equals the
    // place in "task_list" under which the transcript was filed. Dropping an element would join
    // later tasks to the wrong transcripts.
    std::vector<std::shared_ptr<const Json>> out;
    Json& body = reply.body();
    if (!body.is_object()) return out;
    const auto data = body.find("data");
    if (data == body.end() || !data->is_object()) return out;
    const auto list = data->find("task_list");
    if (list == data->end() || !list->is_array()) return out;
    for (auto& task : *list) out.push_back(std::make_shared<const Json>(std::move(task)));
    return out;
}

// The transcript read for the task at `index`, if its reader took one out.
std::optional<AIFullText> takeTranscript(AIDocTranscripts& transcripts, std::size_t index) {
    const auto it = transcripts.find(index);
    if (it == transcripts.end()) return std::nullopt;
    // The map entry stays behind with a moved-from transcript, so this may be asked once per
    // index, as the task loop does.
    return std::move(it->second);
}

}  // namespace

void handleDocResult(HttpReply reply, AppStore& store, std::int64_t elapsedMs, const std::string& fid,
                     bool contentFlag, bool enableBrel, bool isFirstPolling) {
    AIDocResultReply result;
    // The transcripts map stays empty here, so takeTranscript returns nullopt and the transcript
    // task gets only its JSON object to read.
    result.reply = std::move(reply);
    handleDocResult(std::move(result), store, elapsedMs, fid, contentFlag, enableBrel, isFirstPolling);
}

void handleDocResult(AIDocResultReply result, AppStore& store, std::int64_t elapsedMs, const std::string& fid,
                     bool contentFlag, bool enableBrel, bool isFirstPolling) {
    if (!isCurrentVideo(store, fid)) return;
    AIServiceReply envelope(std::move(result.reply.data));
    // Starts from the stored view model because two tasks share it, the section summary and the
    // mind map, and a reply may bring just one of them. The other two view models start empty and
    // are set only by this reply.
    std::optional<VMSectionSummary> section = store.state().aiSummary.vmSectionSummary;
    std::optional<VMFullTextAbstract> abstract;
    std::optional<VMFullText> fullText;
    const auto objects = takeTaskObjects(envelope);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto& object = objects[i];
        const AITask task = AITask::fromJson(object);
        if (!task.isRunning()) reportFinished(task, elapsedMs, contentFlag);
        switch (task.taskType) {
            case AITaskType::xmind:
                section = section.value_or(VMSectionSummary{})
                              .copyWith(std::nullopt,
                                        std::make_shared<const AIMindTask>(AIMindTask::fromJson(object)));
                break;
            case AITaskType::sectionSummary:
                section = section.value_or(VMSectionSummary{})
                              .copyWith(std::make_shared<const AISectionSummaryTask>(
                                  AISectionSummaryTask::fromJson(object)));
                break;
            case AITaskType::fullTextAbstract:
                abstract = VMFullTextAbstract{
                    std::make_shared<const AIFullTextAbstractTask>(AIFullTextAbstractTask::fromJson(object))};
                break;
            case AITaskType::fullText:
                fullText = VMFullText{std::make_shared<const AIFullTextTask>(
                    AIFullTextTask::fromJson(object, takeTranscript(result.transcripts, i)))};
                break;
            // An unknown kind changes no view model, yet it still goes through the reports before
            // and after this switch.
            case AITaskType::unknown:
                break;
        }
        if (enableBrel) reportToMonitoring(task, elapsedMs, fid, isFirstPolling);
    }
    const auto running = [](const auto& task) { return task && task->isRunning(); };
    // The page shows as generating only while all four parts are present and running. If three run
    // and one has finished, or the reply has no abstract, the status is success. The section parts
    // may come from the store and not from this reply.
    const bool allRunning = abstract && section && fullText && running(abstract->task) &&
                            running(section->model) && running(section->mind) && running(fullText->task);
    store.dispatch(AISummaryUpdateAction{
        .pageStatus = allRunning ? AISummaryPageStatus::generating : AISummaryPageStatus::success,
        .vmFullText = fullText,
        .vmFullTextAbstract = abstract,
        .vmSectionSummary = section});
}

}  // namespace pelk
