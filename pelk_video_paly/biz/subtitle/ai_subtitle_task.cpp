/*
 * Runs an AI subtitle task from submission to loaded text. A submission records the task on the
 * item and either fetches at once, if the task is already complete, or arms a timer; each poll is
 * a fetch that may arm the next. The item is shared and changed in place, so its changes are
 * announced by dispatching the same data again. Two counts guard the awaits: the video count drops
 * late answers altogether, while the item's poll count only prevents further polling.
 */
#include "pelk_video_paly/biz/subtitle/ai_subtitle_task.h"

#include <algorithm>
#include <array>
#include <utility>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_api.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_user_history.h"
#include "pelk_video_paly/biz/subtitle/subtitle_api_err_code.h"
#include "pelk_video_paly/biz/subtitle/subtitle_video_epoch.h"
#include "pelk_video_paly/biz/subtitle/video_subtitle_actions.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/time/clock.h"

namespace pelk {

namespace {

std::string aiSubtitleWord(const AISubtitleItem& item) {
    return std::string("AI字幕") + (item.isTranslate ? "翻译" : "");
}

// Converts for the events, so 90000 ms is reported as 90.0 and a missing prediction as 0.
double predictSeconds(const AISubtitleItem& item) {
    return static_cast<double>(item.predictTime.value_or(0)) / 1000.0;
}

// Declared early because armPoll and runFetch refer to each other.
toolkit::Task<void> runFetch(AppStore& store, AISubtitleItemPtr item, bool fromAutoUse, bool isPoll);

// The next poll fetches the result again, unless the item has been discarded since the
// operation arming it began. A subtitle reused from the history stays reused through
// its polls, so its completion says it was loaded for the user.
void armPoll(const AISubtitleItemPtr& item, std::uint64_t pollEpoch, bool fromAutoUse) {
    const std::int64_t gap = item->tqGap.value_or(0);
    // A missing, zero or negative gap means no further poll, which also avoids a timer that fires
    // without pause.
    if (gap <= 0 || item->pollEpoch() != pollEpoch) return;
    // The item owns the timer that holds this callback, so a shared pointer here would make the
    // item keep itself alive. Once the timer fires, the thunk holds the item until the fetch ends.
    item->startPoll(gap, [weak = std::weak_ptr<AISubtitleItem>(item), fromAutoUse] {
        auto polled = weak.lock();
        if (!polled) return;
        AppThunk poll = [polled, fromAutoUse](AppStore& s) { return runFetch(s, polled, fromAutoUse, true); };
        toolkit::detach(store().dispatch(std::move(poll)));
    });
}

void openPayment(AppStore& store) {
    const UserState& user = store.state().user;
    // Tested first, so an account for which both tests hold gets the message and no purchase page.
    if (user.isSVipPlus()) {
        Toast::showText("本月AI字幕时长已用完");
    } else if (user.isSVip()) {
        toolkit::detach(bridge4app().openPay("video_ai_subtitle_svipupgrade ", true));
    } else {
        toolkit::detach(bridge4app().openPay("video_ai_subtitle", false));
    }
}

// An item's status and progress change in place; the same data dispatched again lets the
// views that show them (the subtitle button's progress) see the change.
void announceItemChange(AppStore& store) {
    if (const auto data = store.state().videoSubtitleState.aiSubtitleData)
        store.dispatch(UpdateAiSubtitleDataAction{.aiSubtitleData = data});
}

toolkit::Task<void> runSubmit(AppStore& store, std::string fid, AISubtitleItemPtr item,
                              std::string userRight) {
    const std::uint64_t epoch = subtitleVideoEpoch();
    // Read before the request, so that an item discarded while the answer is on its way still
    // records its task but is not polled.
    const std::uint64_t pollEpoch = item->pollEpoch();
    item->fid = fid;
    const auto resp = co_await requestSubtitleTaskSubmit(fid, item->sourceLang, item->lang, userRight);
    if (epoch != subtitleVideoEpoch()) co_return;
    if (!resp) {
        Toast::showText("未知错误");
        co_return;
    }
    if (!resp->isSuccess()) {
        // With this status a later click on the item submits it again.
        item->status = kAITaskFailed;
        if (!SubtitleAPIErrCodeHandle(resp->code).shouldPay()) {
            Toast::showText("AI字幕生成失败");
            co_return;
        }
        if (const auto& data = store.state().videoSubtitleState.aiSubtitleData) data->resetLastSelect();
        openPayment(store);
        co_return;
    }
    item->taskId = resp->taskId;
    // A successful answer that names no status is taken as generating, which leads to polling.
    item->status = resp->status.value_or(kAITaskGenerating);
    item->predictTime = resp->predictCompleteTime;
    item->tqGap = resp->tqGap;
    // Drops a poll left from an earlier submission; the new one is armed at the end, after the
    // history is written.
    item->cancelPoll();
    announceItemChange(store);
    co_await aiSubtitleUserHistory().update(fid, item);
    // Writing the history is another await, so the video may have changed since the check above.
    if (epoch != subtitleVideoEpoch()) co_return;

    bridge4app().event("ai_subtitle_submit_result",
                       {{"c", "function"},
                        {"d", "ai_subtitle_submit_result"},
                        {"source_language", item->sourceLang},
                        {"translate_language", item->lang},
                        {"translate", item->isTranslate ? "1" : "0"},
                        {"submit_result", item->status == kAITaskComplete ? "complete" : "wait"},
                        {"predict_wait_time", predictSeconds(*item)},
                        {"task_id", item->taskId.value_or("")}});
    // The submit answer is not used as a source of text, so a task that is already finished still
    // needs a fetch to load it.
    if (item->status == kAITaskComplete) {
        AppThunk fetch = fetchSubtitleTaskResult(item, false);
        co_await store.dispatch(std::move(fetch));
        co_return;
    }
    // A translation predicted at 90000 ms shows "AI字幕翻译生成中, 预估1~3分钟完成".
    if (item->predictTime)
        Toast::showText(aiSubtitleWord(*item) + "生成中, 预估" + aiSubtitleEstimateText(*item->predictTime) +
                        "完成");
    armPoll(item, pollEpoch, false);
}

void reportTaskEnd(const AISubtitleItem& item) {
    // Counted from the item's creation, not from the latest submission: created at 1000000 and
    // finished at 1045500 gives 45.5 seconds. For an item from the history it starts when the
    // record was read.
    const double waited = static_cast<double>(toolkit::Clock::nowMs() - item.taskCreateTime) / 1000.0;
    bridge4app().event("ai_subtitle_autochange",
                       {{"c", "function"},
                        {"d", "ai_subtitle_autochange"},
                        {"source_language", item.sourceLang},
                        {"translate_language", item.lang},
                        {"predict_wait_time", predictSeconds(item)},
                        {"user_wait_time", waited},
                        {"task_success", item.status == kAITaskComplete ? "1" : "0"},
                        {"task_id", item.taskId.value_or("")},
                        {"subtitles_status", item.enableBilingual() ? "bilingual" : "monolingual"},
                        {"show_type", item.showType.value_or("hand")}});
}

toolkit::Task<void> runFetch(AppStore& store, AISubtitleItemPtr item, bool fromAutoUse, bool isPoll) {
    const std::uint64_t epoch = subtitleVideoEpoch();
    const std::uint64_t pollEpoch = item->pollEpoch();
    const auto& data = store.state().videoSubtitleState.aiSubtitleData;
    // Settled before the request and used again for the track's id, so the id matches the text
    // asked for even if the setting changes meanwhile. A plain subtitle is never bilingual; a
    // translation is when the slice has no AI data.
    const bool bilingual = item->isTranslate && (!data || data->enableBilingual);
    const auto resp = co_await requestSubtitleTaskResult(item->taskId.value_or(""), bilingual);
    // An unsuccessful answer leaves the item as it was and arms no further poll.
    if (epoch != subtitleVideoEpoch() || !resp || !resp->isSuccess()) co_return;

    // An answer without a status keeps the previous one, so a generating task goes on being
    // polled.
    if (resp->status) item->status = *resp->status;
    item->tqGap = resp->tqGap;
    item->cancelPoll();
    // With 40 already shown, an answer of 35 leaves 40.
    item->progress = std::max(item->progress, resp->progress);
    item->setEnableBilingual(bilingual);
    announceItemChange(store);
    if (!item->fid.empty()) {
        // Each successful answer is stored, so the file's record keeps up with the task's status.
        co_await aiSubtitleUserHistory().update(item->fid, item);
        if (epoch != subtitleVideoEpoch()) co_return;
    }
    if (item->status == kAITaskComplete || item->status == kAITaskFailed) {
        if (item->status == kAITaskFailed) {
            videoManager().handleLoadSubtitleFaild();
        } else {
            if (fromAutoUse) Toast::showText("AI字幕已为您自动加载");
            // The text has to be on the track before the load, which is given nothing but the
            // track.
            item->subtitleInfo->content = resp->content;
            const bool loaded = co_await videoManager().handleLoadSubtitle(item->subtitleInfo);
            (void)loaded;
            if (epoch != subtitleVideoEpoch()) co_return;
        }
        // Reports failed tasks as well as finished ones. The success flag follows the task's
        // status, not whether the player managed to load the text.
        reportTaskEnd(*item);
    } else if (item->status == kAITaskGenerating) {
        // Said once, when the reused subtitle is taken up; its polls are quiet.
        if (fromAutoUse && !isPoll) Toast::showText("AI字幕生成中");
        // Uses the gap from this answer and the poll count from before the request, so a discard
        // in between ends the chain.
        armPoll(item, pollEpoch, fromAutoUse);
    }
}

}  // namespace

std::string aiSubtitleEstimateText(std::int64_t predictTimeMs) {
    // Without a usable prediction the wait is shown as a middle range.
    if (predictTimeMs <= 0) return "5~10分钟";
    static constexpr std::array<std::pair<std::int64_t, const char*>, 8> kUpTo{{{30000, "30秒"},
                                                                                {60000, "1分钟"},
                                                                                {180000, "1~3分钟"},
                                                                                {300000, "3~5分钟"},
                                                                                {600000, "5~10分钟"},
                                                                                {1800000, "10~30分钟"},
                                                                                {3600000, "30分钟~1小时"},
                                                                                {7200000, "1~2小时"}}};
    // Limits are inclusive and must stay in ascending order, as the first match wins: 30000 gives
    // "30秒", 30001 gives "1分钟", and 7200001 passes them all.
    for (const auto& [limit, text] : kUpTo)
        if (predictTimeMs <= limit) return text;
    return "2小时以上";
}

AppThunk submitSubtitleTranslateTask(std::string fid, AISubtitleItemPtr item, std::string userRight) {
    return [fid = std::move(fid), item = std::move(item), userRight = std::move(userRight)](AppStore& store) {
        return runSubmit(store, fid, item, userRight);
    };
}

AppThunk fetchSubtitleTaskResult(AISubtitleItemPtr item, bool fromAutoUse) {
    return [item = std::move(item), fromAutoUse](AppStore& store) {
        // Callers outside the timer always count as a first fetch, so a reused subtitle that is
        // still generating is announced once.
        return runFetch(store, item, fromAutoUse, false);
    };
}

}  // namespace pelk
