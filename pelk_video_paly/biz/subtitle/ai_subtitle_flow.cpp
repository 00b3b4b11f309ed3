/*
 * Takes an AI subtitle from the service's offer to a chosen track. The check publishes the offer
 * in the subtitle slice and may pass the file's remembered item to the same selection path a click
 * uses; selection then submits a task or, for a reused item, fetches its result. The slice's
 * AISubtitleData is replaced by dispatching a new one, while the items in it are shared with the
 * history and changed in place. Selection does nothing until a check has put that data into the
 * slice. The public functions only wrap coroutines, which take their arguments by value so that
 * these outlive the thunk.
 */
#include "pelk_video_paly/biz/subtitle/ai_subtitle_flow.h"

#include <memory>
#include <utility>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/document/doc_thunks.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_api.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_cms.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_setting.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_task.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_user_history.h"
#include "pelk_video_paly/biz/subtitle/subtitle_video_epoch.h"
#include "pelk_video_paly/biz/subtitle/video_subtitle_actions.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {

namespace {

toolkit::Task<void> runCheckSubtitleTranslate(AppStore& store, std::string fid) {
    if (!AISubtitleCMS::aiSubtitleEnable()) co_return;
    // Taken before the first await and compared after the later ones, so an answer that arrives
    // once the count has moved does not reach the new video's slice.
    const std::uint64_t epoch = subtitleVideoEpoch();
    auto resp = co_await requestSubtitleCheck(fid);
    if (epoch != subtitleVideoEpoch()) co_return;
    if (!resp || !resp->isSuccess() || resp->supportLangs.empty()) co_return;
    co_await store.dispatch(checkEnableDoc());

    auto& history = aiSubtitleUserHistory();
    co_await history.loadCache();
    // Null when the file has no record. Otherwise this is the very object the history holds, so
    // the changes made to it below show there too.
    const AISubtitleItemPtr used = history.get(fid);
    // A file with a history starts from what the user chose, not from the service's guess.
    if (used) resp->defaultLang = std::string();
    const AISubtitleSetting setting = co_await AISubtitleSetting::load();
    if (epoch != subtitleVideoEpoch()) co_return;
    // Assigned only after the count is checked. A later choice of a plain subtitle reads its
    // bilingual flag from here, not from the slice.
    aiSubtitleSetting() = setting;

    auto data = std::make_shared<AISubtitleData>();
    data->serverDefaultLang = resp->defaultLang;
    data->supportLangs = resp->supportLangs;
    data->supportTranslate = resp->supportTranslate;
    data->userRight = resp->userRight;
    if (used) {
        // For an item that was not translated both fields get the same language, because its lang
        // equals its sourceLang.
        data->historyDefaultLang = used->sourceLang;
        data->historyTransLang = used->lang;
    }
    data->enableBilingual = setting.enableBilingual;
    // Must come before the automatic selection below: that one works on a copy of the slice and
    // returns at once if the copy has no AI data.
    store.dispatch(UpdateAiSubtitleDataAction{.aiSubtitleData = data});

    bridge4app().exposure("ai_subtitle", {{"c", "function"},
                                          {"d", "ai_subtitle"},
                                          {"def_lang", resp->defaultLang.value_or("")},
                                          {"history_def", used ? used->sourceLang : std::string()},
                                          {"history_trans", used ? used->lang : std::string()}});

    if (!used || !used->enableAutoUse) co_return;
    // The item can have been used earlier in this session, so its track may still carry an index
    // from then. The show type set next ends up in the event reported when the task finishes.
    used->subtitleInfo->index = -1;
    used->showType = "replay_auto";
    std::optional<VideoSubtitleState> slice = store.state().videoSubtitleState;
    AppThunk select = handleSubtitleLanguageSelected(std::move(slice), used, true);
    co_await store.dispatch(std::move(select));
}

// Works from the slice it was given, not the store's current one. The new data is dispatched
// before the task starts, because the submit and fetch coroutines read the AI data back from the
// store.
toolkit::Task<void> runLanguageSelected(AppStore& store, std::optional<VideoSubtitleState> slice,
                                        AISubtitleItemPtr item, bool isFromAutoUse) {
    if (!slice || !slice->aiSubtitleData) co_return;
    const AISubtitleDataPtr data = slice->aiSubtitleData;
    videoManager().handleSelectSubtitle(item->subtitleInfo);
    // Only one AI task is polled at a time.
    if (data->defaultItem) data->defaultItem->discard();
    // Discarding also moves the item's poll count, so a request already under way cannot arm
    // another poll. If the user picks the same item again it is discarded here too, but the task
    // started below reads the count afterwards and can poll normally.
    if (data->transItem) data->transItem->discard();

    AISubtitleDataPtr next;
    if (!item->isTranslate) {
        item->setEnableBilingual(false);
        // Built afresh instead of copied: a new speech language drops the former translation item
        // and the history languages, which belonged to the previous choice.
        next = std::make_shared<AISubtitleData>();
        next->serverDefaultLang = data->serverDefaultLang;
        next->supportLangs = data->supportLangs;
        next->supportTranslate = data->supportTranslate;
        next->userRight = data->userRight;
        next->defaultItem = item;
        next->lastSelect = item;
        next->enableBilingual = aiSubtitleSetting().enableBilingual;
    } else {
        // Sets the track's id before the item is published. The copy keeps defaultItem, so after
        // plain "en" and then "en" to "zh", defaultItem is still "en" while transItem and
        // lastSelect are both the translation.
        item->setEnableBilingual(data->enableBilingual);
        next = data->copyWith({.lastSelect = item, .transItem = item});
    }
    store.dispatch(UpdateAiSubtitleDataAction{.aiSubtitleData = next});
    // Does nothing for a new item, which gets its file id only on submission; its flag is true
    // from the start and is stored once the submission succeeds.
    co_await enableAutoUseAI(item, true);

    // An item from the history already has a task, so its result is asked for and no second task
    // is created.
    AppThunk task = isFromAutoUse
                        ? fetchSubtitleTaskResult(item, true)
                        : submitSubtitleTranslateTask(store.state().video.fid, item, next->userRight);
    co_await store.dispatch(std::move(task));
}

toolkit::Task<void> runClick(AppStore& store, AISubtitleItemPtr item) {
    co_await enableAutoUseAI(item, true);
    const auto& track = item->subtitleInfo;
    // Both conditions matter: a history record keeps the status but not the text, so a restored
    // item can be complete with nothing to show and then takes the next branch.
    if (item->status == kAITaskComplete && track->content) {
        if (const auto& data = store.state().videoSubtitleState.aiSubtitleData)
            store.dispatch(
                UpdateAiSubtitleDataAction{.aiSubtitleData = data->copyWith({.lastSelect = item})});
        videoManager().handleSelectSubtitle(track);
        // Loading runs detached so the click does not wait for it. The track is a parameter, not a
        // capture, because the coroutine outlives this temporary lambda and only parameters are
        // kept in its frame.
        toolkit::detach([](SubtitleInfoPtr t) -> toolkit::Task<void> {
            co_await videoManager().handleLoadSubtitle(t);
        }(track));
    } else if (item->status != kAITaskGenerating || !item->isPolling()) {
        // Reached for status 0 or 3, for a complete item without text, and for a generating one
        // with no poll pending, which would otherwise wait for an answer nobody asks for.
        std::optional<VideoSubtitleState> slice = store.state().videoSubtitleState;
        AppThunk select = handleSubtitleLanguageSelected(std::move(slice), item);
        co_await store.dispatch(std::move(select));
    } else {
        Toast::showText(std::string("AI字幕") + (item->isTranslate ? "翻译" : "") + "生成中, 请稍后...");
    }
}

toolkit::Task<void> runCloseSubtitle(AppStore& store) {
    // Looked up before the selection is cleared below, while the state still tells which AI
    // subtitle is showing.
    const AISubtitleItemPtr shown = store.state().videoSubtitleState.shwoingAISubtitle();
    if (shown) co_await enableAutoUseAI(shown, false);
    store.dispatch(UpdateSubtitleSelectAction{.subtitleIndex = -1});
    videoManager().handleRemoveSubtitle();
    bridge4app().click("subtitle_panel_close", {{"c", "function"}, {"d", "subtitle_panel_close"}});
}

}  // namespace

AppThunk checkSubtitleTranslate(std::string fid) {
    return [fid = std::move(fid)](AppStore& store) { return runCheckSubtitleTranslate(store, fid); };
}

AppThunk handleSubtitleLanguageSelected(std::optional<VideoSubtitleState> slice, AISubtitleItemPtr item,
                                        bool isFromAutoUse) {
    return [slice = std::move(slice), item = std::move(item), isFromAutoUse](AppStore& store) {
        return runLanguageSelected(store, slice, item, isFromAutoUse);
    };
}

AppThunk clickAISubtitleItem(AISubtitleItemPtr item) {
    return [item = std::move(item)](AppStore& store) { return runClick(store, item); };
}

AppThunk closeSubtitle() {
    return [](AppStore& store) { return runCloseSubtitle(store); };
}

toolkit::Task<void> enableAutoUseAI(AISubtitleItemPtr item, bool enable) {
    if (!item || item->fid.empty()) co_return;
    // The update also makes this item the file's record and its most recent use, even when the
    // flag is being turned off.
    item->enableAutoUse = enable;
    co_await aiSubtitleUserHistory().update(item->fid, item);
}

}  // namespace pelk
