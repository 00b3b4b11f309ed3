/*
 * Carries out a flip of the bilingual switch: reports the click, saves the choice, publishes
 * changed subtitle data and, for a finished translation, starts a delayed refetch. The thunk runs
 * runChange, whose timer starts refetchTranslation; that one puts the new text into the existing
 * item and hands its track to the video manager.
 */
#include "pelk_video_paly/biz/subtitle/ai_subtitle_bilingual.h"

#include <memory>

#include "pelk_video_paly/biz/subtitle/ai_subtitle_api.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_setting.h"
#include "pelk_video_paly/biz/subtitle/subtitle_video_epoch.h"
#include "pelk_video_paly/biz/subtitle/video_subtitle_actions.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/core/singletons.h"
#include "toolkit/time/clock.h"

namespace pelk {

namespace {

constexpr std::int64_t kQuietMs = 1000;

// The switch's own pending fetch: a shared debounce would let any other debounced
// call in the window drop it.
struct BilingualDebounce {
    toolkit::ScopedTimer timer;
};

toolkit::Task<void> refetchTranslation(std::weak_ptr<AISubtitleItem> weak, bool enable) {
    // Taken before the wait: if the epoch has moved on by the time the reply arrives, the result
    // belongs to an earlier video and is dropped.
    const std::uint64_t epoch = subtitleVideoEpoch();
    const auto taskItem = weak.lock();
    if (!taskItem) co_return;
    const std::string taskId = taskItem->taskId.value_or("");
    const auto resp = co_await requestSubtitleTaskResult(taskId, enable);
    const auto item = weak.lock();
    // A reply without a status also differs from kAITaskComplete, so the text on show stays as it
    // is.
    if (!item || epoch != subtitleVideoEpoch() || !resp || resp->status != kAITaskComplete) co_return;
    item->subtitleInfo->content = resp->content;
    item->setEnableBilingual(enable);
    videoManager().changeAIBilingualSubtitle(item->subtitleInfo);
}

toolkit::Task<void> runChange(AppStore& store, bool enable) {
    bridge4app().click(
        "ai_subtitle_bilingual",
        {{"c", "function"}, {"d", "ai_subtitle_bilingual"}, {"action", enable ? "open" : "close"}});
    const AISubtitleDataPtr data = store.state().videoSubtitleState.aiSubtitleData;
    // Without subtitle data the click has been reported, but the setting is neither changed nor
    // saved.
    if (!data) co_return;
    aiSubtitleSetting().enableBilingual = enable;
    co_await aiSubtitleSetting().save();
    store.dispatch(UpdateAiSubtitleDataAction{.aiSubtitleData = data->copyWith({.enableBilingual = enable})});
    const AISubtitleItemPtr item = data->transItem;
    if (!item || !item->isTranslate || item->status != kAITaskComplete) co_return;
    // Replaces the pending timer, so flipping on and then off within a second leaves only the
    // fetch for off. The timer holds the item weakly and does not keep it alive.
    toolkit::Singleton<BilingualDebounce>::instance().timer =
        toolkit::Timer::singleShot(kQuietMs, [weak = std::weak_ptr<AISubtitleItem>(item), enable] {
            toolkit::detach(refetchTranslation(weak, enable));
        });
}

}  // namespace

AppThunk changeBilingualSubtitle(bool enable) {
    return [enable](AppStore& store) { return runChange(store, enable); };
}

}  // namespace pelk
