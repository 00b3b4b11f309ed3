/*
 * Runs one AI summary task again for the current video. The action sends the task's id to the
 * service and, when the call returns without throwing, rewrites the stored copy of that task as
 * running and dispatches the polling action that follows it up. The video's fid is read before the
 * call and compared after it, so an answer that arrives after a switch of video changes nothing. A
 * failed call leaves the summary as it was and shows a toast.
 */
#include <memory>
#include <vector>

#include "pelk_video_paly/biz/ai/ai_doc_actions.h"
#include "pelk_video_paly/biz/ai/ai_doc_polling.h"
#include "pelk_video_paly/biz/ai/ai_summary_report.h"
#include "pelk_video_paly/biz/ai/ai_summary_service.h"
#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

// The task as the service runs it again: generating, with its own kind's payload.
void showRetried(AppStore& store, const AITask& task) {
    // Works on a copy, so the JSON held by the task keeps its old status and message; a payload
    // that is not an object starts from an empty one.
    auto object =
        std::make_shared<toolkit::Json>(task.json->is_object() ? *task.json : toolkit::Json::object());
    (*object)["status"] = 1;
    (*object)["msg"] = "生成中...";
    const std::shared_ptr<const toolkit::Json> running = std::move(object);
    const auto& section = store.state().aiSummary.vmSectionSummary;
    switch (task.taskType) {
        case AITaskType::xmind:
            // The mind map and the section summary share one view model, so each replaces only its
            // own part through copyWith. Without a view model there is nothing to copy from, and
            // the store stays unchanged.
            if (!section) return;
            store.dispatch(AISummaryUpdateAction{
                .vmSectionSummary = section->copyWith(
                    std::nullopt, std::make_shared<const AIMindTask>(AIMindTask::fromJson(running)))});
            return;
        case AITaskType::sectionSummary:
            if (!section) return;
            store.dispatch(AISummaryUpdateAction{
                .vmSectionSummary = section->copyWith(
                    std::make_shared<const AISectionSummaryTask>(AISectionSummaryTask::fromJson(running)))});
            return;
        // The abstract and the full text each have a view model of their own, so a new one is
        // built without needing an old one.
        case AITaskType::fullTextAbstract:
            store.dispatch(AISummaryUpdateAction{
                .vmFullTextAbstract = VMFullTextAbstract{std::make_shared<const AIFullTextAbstractTask>(
                    AIFullTextAbstractTask::fromJson(running))}});
            return;
        case AITaskType::fullText:
            store.dispatch(AISummaryUpdateAction{
                .vmFullText =
                    VMFullText{std::make_shared<const AIFullTextTask>(AIFullTextTask::fromJson(running))}});
            return;
        case AITaskType::unknown:
            return;
    }
}

}  // namespace

toolkit::Task<void> RetrySubTaskAction::operator()(AppStore& store) const {
    const std::int64_t start = toolkit::Clock::nowMs();
    const std::string fid = store.state().video.fid;
    try {
        const std::vector<std::string> ids{task.taskId};
        co_await retrySubmitAIDocTask(ids, fid);
        // The retried task belongs to the previous video's summary.
        if (!isCurrentVideo(store, fid)) co_return;
        showRetried(store, task);
        store.dispatch(PollingDocTaskAction{fid, start, true});
        co_return;
    } catch (const std::exception&) {
    }
    // Reached only after an exception, since both other paths leave with co_return.
    Toast::showText("重试失败");
}

}  // namespace pelk
