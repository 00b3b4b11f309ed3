/*
 * Builds the thunks that fill and change the series panel. When the current video carries a series
 * id, tabs and entries come from the data service; otherwise the entries come from the episode
 * list of the video's folder. Refreshing, paging and switching tabs await their source first, and
 * only then copy the store's state, replace the lists in the copy and dispatch it whole. That
 * order matters: a copy taken before the await would overwrite whatever other actions changed in
 * the meantime.
 */
#include "pelk_video_paly/biz/series/store/series_page_thunks.h"

#include <QLoggingCategory>
#include <algorithm>
#include <exception>

#include "pelk_video_paly/biz/series/store/cloud_video_series_page_actions.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/core/errors.h"

namespace pelk {
namespace {

Q_LOGGING_CATEGORY(lcSeriesPanel, "pelk.series.panel")

bool seriesMode() {
    return !videoManager().video().seriesId.empty();
}

std::string currentFid() {
    return videoManager().video().fid.value_or("");
}

// Null entries are skipped, and null is returned when no entry has the fid.
SeriesVideoPtr entryOf(const std::vector<SeriesVideoPtr>& list, const std::string& fid) {
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& v) { return v && v->fid() == fid; });
    return it == list.end() ? nullptr : *it;
}

// The header of a list without a series of its own: the parent folder.
std::optional<SeriesInfo> folderHeader() {
    const auto& folder = videoManager().pdirFileInfo;
    if (!folder) return std::nullopt;
    return SeriesInfo::fromFileInfo(*folder);
}

std::vector<SeriesVideoPtr> folderEntries() {
    std::vector<SeriesVideoPtr> out;
    for (const auto& entry : videoManager().episodeDataSource.list()) out.push_back(toSeriesVideo(entry));
    return out;
}

// Returns a copy of the list, so a page the service adds to the tab reaches the panel only with
// the next dispatch.
std::vector<SeriesVideoPtr> selectedVideos(const DataService& service) {
    const auto tab = service.selectTab();
    return tab ? tab->videos : std::vector<SeriesVideoPtr>{};
}

// The panel as the series data service holds it now.
UpdateStateAction genInitAction(const CloudVideoSeriesPageState& state, const DataService& service) {
    auto next = state;
    next.oneTabList = service.tabs();
    next.twoTabList = service.twoTabs();
    next.threeTabList = service.threeTabs();
    next.videoList = selectedVideos(service);
    // An entry of an empty record unmarks one marked before: no entry has its fid.
    next.playingVideo = entryOf(next.videoList, currentFid());
    if (!next.playingVideo) next.playingVideo = std::make_shared<CloudVideoTabSeriesVideo>();
    // The service's header comes first, then the folder's; with neither, the header already in the
    // state stays.
    if (service.series()) {
        next.series = service.series();
    } else if (auto header = folderHeader()) {
        next.series = std::move(header);
    }
    return UpdateStateAction{std::move(next)};
}

toolkit::Task<void> waitFor(std::optional<QCoro::Task<void>> done) {
    // None means that no start-up has begun, so there is nothing to wait for.
    if (!done) co_return;
    try {
        // Only a cancellation is absorbed here; any other exception passes on to the thunk that
        // awaits this.
        co_await std::move(*done);
    } catch (const toolkit::CancelledError&) {
        // A start-up that will not end: the panel shows what there is.
    }
}

}  // namespace

SeriesPageThunk<> refreshPanel() {
    return [](VideoSeriesPageStore& store, DataService*& service) -> toolkit::Task<void> {
        if (seriesMode()) {
            auto done = service->initDone();
            co_await waitFor(std::move(done));
            store.dispatch(genInitAction(store.state(), *service));
            co_return;
        }
        auto& folder = videoManager().episodeDataSource;
        auto done = folder.initDone();
        co_await waitFor(std::move(done));
        // Read after the wait, so that it belongs to the video that is current by then.
        const std::string parent = videoManager().videoPDirFid();
        std::optional<SeriesInfo> header;
        // "0" gets the root header and any other non-empty id the folder's. An empty id yields
        // none, which leaves the header in the state untouched.
        if (parent == "0") {
            header = SeriesInfo::root();
        } else if (!parent.empty()) {
            header = folderHeader();
        }
        auto next = store.state();
        next.videoList = folderEntries();
        next.oneTabList.clear();
        if (header) next.series = std::move(header);
        // Without a match the entry marked before stays marked.
        if (auto playing = entryOf(next.videoList, currentFid())) next.playingVideo = std::move(playing);
        store.dispatch(UpdateStateAction{std::move(next)});
    };
}

SeriesPageThunk<> loadMoreVideo(bool before, SeriesTabPtr tab) {
    return [before, tab](VideoSeriesPageStore& store, DataService*& service) -> toolkit::Task<void> {
        if (seriesMode()) {
            const auto& list = store.state().videoList;
            if (list.empty()) co_return;
            // The cursor is copied out before the await, because the state's list may be replaced
            // while the page loads.
            SeriesVideoPtr cursor = before ? list.front() : list.back();
            const auto page = co_await service->fetchVideoList(before, tab, std::move(cursor));
            // An empty page added nothing to the tab's list, so there is nothing to redraw.
            if (page.empty()) co_return;
            auto next = store.state();
            // Taken from the tab selected now, not from `tab`: if the selection moved during the
            // load, the panel still gets the list of the selected tab.
            next.videoList = selectedVideos(*service);
            store.dispatch(UpdateStateAction{std::move(next)});
            co_return;
        }
        // The folder list's flag says "after".
        co_await videoManager().episodeDataSource.loadMoreData(!before);
        auto next = store.state();
        next.videoList = folderEntries();
        store.dispatch(UpdateStateAction{std::move(next)});
    };
}

SeriesPageThunk<> playVideo(SeriesVideoPtr entry) {
    return [entry](VideoSeriesPageStore& store, DataService*&) -> toolkit::Task<void> {
        if (!entry) co_return;
        const auto& playing = store.state().playingVideo;
        // Compares the entries, not the pointers, so an equal entry held in another object also
        // counts as already playing.
        if (playing && *playing == *entry) co_return;
        auto next = store.state();
        next.playingVideo = entry;
        // The mark is dispatched before the switch is awaited, so the panel can show the choice
        // while the switch is still running.
        store.dispatch(UpdateStateAction{std::move(next)});
        // Named: g++ 12 may destroy a temporary of a co_await expression twice.
        std::string fid = entry->fid();
        std::optional<std::string> fileName = entry->fileName();
        co_await videoManager().switchVideo(std::move(fid), std::move(fileName), VideoFromType::seriesPanel);
    };
}

SeriesPageThunk<> switchToTab(SeriesTabPtr tab) {
    return [tab](VideoSeriesPageStore& store, DataService*& service) -> toolkit::Task<void> {
        co_await service->switchToTab(tab);
        auto next = store.state();
        // New lists, so that the views see a changed state.
        next.oneTabList = std::vector<SeriesTabPtr>(service->tabs());
        next.twoTabList = service->twoTabs();
        next.threeTabList = service->threeTabs();
        next.videoList = selectedVideos(*service);
        store.dispatch(UpdateStateAction{std::move(next)});
    };
}

SeriesPageThunk<SeriesTabPtr> hoverOnTab(SeriesTabPtr tab) {
    return [tab](VideoSeriesPageStore& store, DataService*& service) -> toolkit::Task<SeriesTabPtr> {
        // A load already running for this tab is not started twice; the second hover gets the tab
        // back as it is now.
        if (!tab || tab->isLoading) co_return tab;
        // Children already present are not fetched again. A load that left `subTabs` empty is
        // tried again at the next hover.
        if (!tab->hasSubTabs || !tab->subTabs.empty()) co_return tab;
        // The plain flag guards against a second load, and the value beside it is changed in step
        // with it.
        tab->isLoading = true;
        tab->isLoadingValue.setValue(true);
        const auto& playing = store.state().playingVideo;
        std::string curFid = playing ? playing->fid() : std::string();
        try {
            co_await service->fetchSubTabs(std::move(curFid), tab);
        } catch (const std::exception& e) {
            qCDebug(lcSeriesPanel, "sub tabs failed: %s", e.what());
        }
        // Reset after the catch block, so that a failed load does not leave the tab marked as
        // loading, which would turn away every later hover.
        tab->isLoading = false;
        tab->isLoadingValue.setValue(false);
        co_return tab;
    };
}

PlainSeriesPageThunk refreshPlayingVideo(SeriesVideoPtr entry, std::int64_t position) {
    return [entry, position](VideoSeriesPageStore& store) {
        if (!entry) return;
        // Written before the dispatch, so that the redraw it sets off already finds the new
        // position.
        entry->setLastPlayPos(position);
        store.dispatch(PlaySeriesVideoAction{entry});
    };
}

}  // namespace pelk
