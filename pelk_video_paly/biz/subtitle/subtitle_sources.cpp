/*
 * Puts the subtitle tracks found for a video into the store: those in the engine metadata at once,
 * those of a cloud folder page by page over the network. Both paths report the button's exposure
 * before they dispatch, because the dispatch sets subtitleEnable, the flag that holds back a
 * second report. A page request notes its page number and the video epoch, waits, and drops the
 * answer if the epoch has moved.
 */
#include "pelk_video_paly/biz/subtitle/subtitle_sources.h"

#include "pelk_video_paly/biz/subtitle/subtitle_list_api.h"
#include "pelk_video_paly/biz/subtitle/subtitle_video_epoch.h"
#include "pelk_video_paly/biz/subtitle/video_subtitle_actions.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {

namespace {

// The subtitle button appears with the first source found.
void exposeSubtitleButtonOnce(const AppStore& store) {
    if (store.state().videoSubtitleState.subtitleEnable) return;
    bridge4app().exposure("subtitle", {{"c", "function"}, {"d", "subtitle"}});
}

toolkit::Task<void> requestNextPage(AppStore& store, std::optional<std::string> folderId,
                                    SubtitlePageCallback onComplete) {
    if (!folderId || folderId->empty()) co_return;
    // With page 2 loaded this asks for page 3. The stored number moves on only with the dispatch
    // below, so the next request must wait for this one.
    const std::int64_t page = store.state().videoSubtitleState.extenalSubtitlePage + 1;
    const std::uint64_t epoch = subtitleVideoEpoch();
    std::optional<SubtitleData> data;
    try {
        data = co_await subtitleListInfo(*folderId, page);
    } catch (const std::exception& e) {
        // The panel waits for an answer to end its loading state, so a page that cannot
        // be read still ends with one.
        toolkit::detach(DovrConsole::error(std::string("subtitle list page: ") + e.what()));
        data.reset();
    }
    // A page of the video before belongs to no list shown now.
    if (epoch != subtitleVideoEpoch()) co_return;
    if (data && !data->subtitleList.empty()) {
        exposeSubtitleButtonOnce(store);
        // Read after the wait, so it is the current list. The action replaces the whole list: 10
        // tracks held and 4 received are sent as 14.
        SubtitleList list = store.state().videoSubtitleState.extenalSubtitleList.value_or(SubtitleList{});
        list.insert(list.end(), data->subtitleList.begin(), data->subtitleList.end());
        store.dispatch(UpdateExtenalSubtitleInfoAction{.subtitleList = std::move(list), .page = page});
    }
    // Also runs for an empty page and, without data, for a failed one; an answer dropped for its
    // epoch has already returned above.
    if (onComplete) onComplete(data);
}

}  // namespace

void handleInlineSubtitles(const toolkit::Json& metaData) {
    // Parsing comes first, so a throw leaves both the exposure report and the store untouched.
    SubtitleList list = SubtitleData::fromMetaJson(metaData).subtitleList;
    if (list.empty()) return;
    exposeSubtitleButtonOnce(store());
    store().dispatch(UpdateInlineSubtitleInfoAction{.subtitleList = std::move(list)});
}

AppThunk handleRequestNextPageExtenalSubtitle(std::optional<std::string> folderId,
                                              SubtitlePageCallback onComplete) {
    return [folderId = std::move(folderId), onComplete = std::move(onComplete)](AppStore& store) {
        // The arguments are taken by value, so the waiting task owns them even if the thunk is
        // gone by then; the store must outlive the task.
        return requestNextPage(store, folderId, onComplete);
    };
}

}  // namespace pelk
