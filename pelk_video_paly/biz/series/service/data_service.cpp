/*
 * Holds the tab tree of a series with the videos loaded per tab, and fills it from the shared
 * cache and the server. A start-up shows cached answers first, then requests the tabs and the
 * pages around the current video; later calls extend a list, switch tabs or load children. The
 * coroutines keep a weak pointer to `m_alive` and test it after each await before touching
 * members, as the service may be gone by then. A generation number makes an overtaken start-up
 * drop its answers.
 */
#include "pelk_video_paly/biz/series/service/data_service.h"

#include <algorithm>

namespace pelk {
namespace {

SeriesTabPtr selectedAmong(const std::vector<SeriesTabPtr>& tabs) {
    const auto it =
        std::find_if(tabs.begin(), tabs.end(), [](const SeriesTabPtr& t) { return t && t->selected; });
    return it == tabs.end() ? nullptr : *it;
}

// A null answer counts as a failure too.
bool succeeded(const std::shared_ptr<CloudVideoSeriesTabVideoListResp>& answer) {
    return answer && !answer->isFail();
}

// The iterator points into the caller's vector, so it must not be used after an insert or kept
// across an await.
std::vector<SeriesVideoPtr>::const_iterator findEntry(const std::vector<SeriesVideoPtr>& videos,
                                                      const std::string& fid) {
    return std::find_if(videos.begin(), videos.end(),
                        [&](const SeriesVideoPtr& v) { return v && v->fid() == fid; });
}

}  // namespace

DataService::DataService() = default;
DataService::~DataService() = default;

// None before the first start-up; afterwards the signal of the newest one.
std::optional<QCoro::Task<void>> DataService::initDone() const {
    if (!m_initCompleter) return std::nullopt;
    return m_initCompleter->future();
}

SeriesTabPtr DataService::oneSelectTab() const {
    return selectedAmong(m_tabs);
}

std::vector<SeriesTabPtr> DataService::twoTabs() const {
    const auto one = oneSelectTab();
    return one ? one->subTabs : std::vector<SeriesTabPtr>{};
}

SeriesTabPtr DataService::twoSelectTab() const {
    return selectedAmong(twoTabs());
}

std::vector<SeriesTabPtr> DataService::threeTabs() const {
    const auto two = twoSelectTab();
    return two ? two->subTabs : std::vector<SeriesTabPtr>{};
}

SeriesTabPtr DataService::threeSelectTab() const {
    return selectedAmong(threeTabs());
}

// The deepest selected tab wins. The root tab stands in when no first-level tab is selected, and
// the result is null while there is no root tab either.
SeriesTabPtr DataService::selectTab() const {
    if (auto tab = threeSelectTab()) return tab;
    if (auto tab = twoSelectTab()) return tab;
    if (auto tab = oneSelectTab()) return tab;
    return m_rootTab;
}

std::vector<SeriesTabPtr> DataService::allTabs() const {
    if (m_tabs.empty()) return m_rootTab ? std::vector<SeriesTabPtr>{m_rootTab} : std::vector<SeriesTabPtr>{};
    std::vector<SeriesTabPtr> out;
    // Pre-order without recursion: the tree comes from the server.
    std::vector<SeriesTabPtr> pending(m_tabs.rbegin(), m_tabs.rend());
    while (!pending.empty()) {
        SeriesTabPtr tab = std::move(pending.back());
        pending.pop_back();
        if (!tab) continue;
        out.push_back(tab);
        // Children go in reversed so that the first is popped next: A with children a1 and a2,
        // followed by B, comes out as A, a1, a2, B.
        pending.insert(pending.end(), tab->subTabs.rbegin(), tab->subTabs.rend());
    }
    return out;
}

bool DataService::isBackupSrc() const {
    return m_series && m_series->isBackupSrc();
}

std::string DataService::sortRule() const {
    return isBackupSrc() ? "l_shot_at:desc" : "file_name:asc";
}

// The value of the field that `sortRule` orders by; the two must change together, or a page would
// be asked for from a position in another order.
std::string DataService::cursorValue(const CloudVideoTabSeriesVideo& entry) const {
    return isBackupSrc() ? std::to_string(entry.lShotAt()) : entry.fileName();
}

void DataService::resetData() {
    // A start-up still waiting for an answer sees the new number when it resumes, and ends without
    // filling the cleared state.
    ++m_stateGeneration;
    m_tabs.clear();
    m_series.reset();
    m_rootTab.reset();
}

void DataService::endStartUp(const std::shared_ptr<toolkit::Completer<void>>& signal) {
    // A newer start-up is still on its way: whoever waits for this one waits for the
    // state that one brings.
    if (signal != m_initCompleter) return;
    // Earlier start-ups that were overtaken are completed here together with the newest. The list
    // is taken out first, so a waiter that begins another start-up cannot change it during the
    // loop.
    auto running = std::move(m_runningStartUps);
    m_runningStartUps.clear();
    for (const auto& pending : running) pending->complete();
}

SeriesPageQuery DataService::pageQuery(const char* direction, const SeriesTabPtr& tab) const {
    SeriesPageQuery query;
    query.direction = direction;
    // The shooting time range only narrows backup sources. The cursor fields are left to the
    // callers.
    if (tab && isBackupSrc()) {
        query.maxlShotAt = tab->maxlShotAt;
        query.minlShotAt = tab->minlShotAt;
    }
    if (tab) query.fids = tab->fids;
    query.seriesId = m_series ? m_series->seriesId : std::string();
    query.sortRule = sortRule();
    return query;
}

toolkit::Task<void> DataService::initData(std::string seriesId, std::string curFid, std::string fileName,
                                          std::int64_t lShotAt) {
    const std::weak_ptr<int> alive = m_alive;
    const auto signal = std::make_shared<toolkit::Completer<void>>();
    m_initCompleter = signal;
    m_runningStartUps.push_back(signal);
    const std::uint64_t generation = ++m_stateGeneration;
    // The alive test must come first: `m_stateGeneration` is a member and cannot be read once the
    // service is gone.
    const auto current = [&] { return !alive.expired() && generation == m_stateGeneration; };
    const CacheKey key(seriesId, curFid);
    // Shown at once, but waiters are not released yet: the requests below still run and replace
    // it. If the tab request fails, the cached state stays.
    if (const auto cached = sharedCache().get(key)) applyAnswers(*cached);

    auto tabResp = co_await requestSeriesTabList(curFid, seriesId, true);
    if (alive.expired()) co_return;
    if (!current() || !tabResp || tabResp->isFail()) {
        endStartUp(signal);
        co_return;
    }
    // Set before the page queries are built, since these take the selected tab, the series and the
    // sort order from here.
    m_tabs = tabResp->tabs;
    m_series = tabResp->seriesInfo;

    const auto aroundCurrent = [&](const char* direction) {
        SeriesPageQuery query = pageQuery(direction, selectTab());
        query.seriesId = seriesId;
        query.curFid = curFid;
        query.curValue = isBackupSrc() ? std::to_string(lShotAt) : fileName;
        return query;
    };
    // One after the other, the later page first: it holds the current entry.
    SeriesPageQuery afterQuery = aroundCurrent("after");
    auto afterResp = co_await requestSeriesTabVideoList(std::move(afterQuery));
    if (alive.expired()) co_return;
    if (!current()) {
        endStartUp(signal);
        co_return;
    }
    SeriesPageQuery beforeQuery = aroundCurrent("before");
    auto beforeResp = co_await requestSeriesTabVideoList(std::move(beforeQuery));
    if (alive.expired()) co_return;
    if (!current()) {
        endStartUp(signal);
        co_return;
    }

    const CacheValue answers(tabResp, afterResp, beforeResp);
    applyAnswers(answers);
    // A half-failed pair is still applied, so the part that arrived is shown, but it is not cached
    // and the next start-up does not begin with a gap.
    if (succeeded(afterResp) && succeeded(beforeResp)) sharedCache().set(key, answers);
    endStartUp(signal);
}

// Joins the pages around the current entry into one list. The earlier page is read backwards:
// before [4, 3], current 5 and after [6, 7] give 3, 4, 5, 6, 7. Only the later answer's `cur` is
// used, so the current entry is not added twice.
void DataService::applyAnswers(const CacheValue& answers) {
    if (answers.tabResp) {
        m_tabs = answers.tabResp->tabs;
        m_series = answers.tabResp->seriesInfo;
    }
    std::vector<SeriesVideoPtr> entries;
    if (answers.beforeResp)
        entries.assign(answers.beforeResp->list.rbegin(), answers.beforeResp->list.rend());
    if (answers.afterResp) {
        if (answers.afterResp->cur) entries.push_back(answers.afterResp->cur);
        entries.insert(entries.end(), answers.afterResp->list.begin(), answers.afterResp->list.end());
    }
    // With no selected tab and no root tab, the entries would have no place; the new root tab
    // makes `selectTab` below non-null.
    if (!selectTab()) {
        m_rootTab = std::make_shared<CloudVideoSeriesTab>();
        m_rootTab->tabId = m_series ? m_series->seriesId : std::string();
    }
    selectTab()->videos = std::move(entries);
}

// Extends one edge of a tab's list and returns just the entries added, in list order. An empty
// result can mean a failure, no further videos or a page already listed.
toolkit::Task<std::vector<SeriesVideoPtr>> DataService::fetchVideoList(bool before, SeriesTabPtr tab,
                                                                       SeriesVideoPtr cursor) {
    const std::weak_ptr<int> alive = m_alive;
    SeriesPageQuery query = pageQuery(before ? "before" : "after", tab);
    if (cursor) {
        query.curFid = cursor->fid();
        query.curValue = cursorValue(*cursor);
    }
    const auto answer = co_await requestSeriesTabVideoList(std::move(query));
    if (alive.expired() || !succeeded(answer)) co_return std::vector<SeriesVideoPtr>{};
    std::vector<SeriesVideoPtr> page = answer->list;
    // Brought into list order before the insert: [4, 3] becomes 3, 4 and goes in front of 5.
    if (before) std::reverse(page.begin(), page.end());
    const SeriesTabPtr target = tab ? tab : selectTab();
    if (!target) co_return page;
    auto& videos = target->videos;
    // Two loads of the same edge can bring the same page: a file is listed once.
    std::erase_if(page, [&](const SeriesVideoPtr& entry) {
        return !entry || findEntry(videos, entry->fid()) != videos.end();
    });
    videos.insert(before ? videos.begin() : videos.end(), page.begin(), page.end());
    co_return page;
}

// The selection moves before the request, so a failed load leaves the tab selected with an empty
// list. A tab that already has videos is not requested again.
toolkit::Task<void> DataService::switchToTab(SeriesTabPtr tab) {
    if (!tab) co_return;
    const std::weak_ptr<int> alive = m_alive;
    const auto chain = tab->parentTabChain();
    for (const auto& candidate : allTabs()) {
        // Selects the tab and its ancestors and clears the rest, its own children included, so
        // `selectTab` ends at this tab.
        candidate->selected = std::any_of(chain.begin(), chain.end(),
                                          [&](const auto& link) { return link.get() == candidate.get(); });
    }
    if (!tab->videos.empty()) co_return;
    SeriesPageQuery firstPage = pageQuery("after", tab);
    const auto answer = co_await requestSeriesTabVideoList(std::move(firstPage));
    if (alive.expired() || !succeeded(answer)) co_return;
    std::vector<SeriesVideoPtr> first;
    if (answer->cur) first.push_back(answer->cur);
    first.insert(first.end(), answer->list.begin(), answer->list.end());
    tab->videos = std::move(first);
}

toolkit::Task<void> DataService::fetchSubTabs(std::string curFid, SeriesTabPtr tab) {
    if (!tab) co_return;
    const std::weak_ptr<int> alive = m_alive;
    const std::string seriesId = m_series ? m_series->seriesId : std::string();
    std::optional<toolkit::Json> record = tab->json;
    const auto answer = co_await requestSeriesTabList(std::move(curFid), seriesId, false, std::move(record));
    if (alive.expired() || !answer || answer->isFail()) co_return;
    // Each child arrives as the root of its own tree. Without the link `parentTabChain` would stop
    // at it, and a selection sent by the server would move the selected path without
    // `switchToTab`.
    for (const auto& child : answer->tabs) {
        child->parentTab = tab;
        child->selected = false;
    }
    tab->subTabs = answer->tabs;
}

// Waits for the running start-up, then looks through all tabs, not just the selected one. Null
// when the wait is cancelled, the file is not listed or nothing follows it.
toolkit::Task<SeriesVideoPtr> DataService::findNextVideo(std::string fid) {
    const std::weak_ptr<int> alive = m_alive;
    if (auto done = initDone()) {
        try {
            co_await std::move(*done);
        } catch (const toolkit::CancelledError&) {
            co_return SeriesVideoPtr();
        }
    }
    if (alive.expired() || fid.empty()) co_return SeriesVideoPtr();
    SeriesTabPtr holder;
    for (const auto& tab : allTabs()) {
        if (findEntry(tab->videos, fid) != tab->videos.end()) {
            holder = tab;
            break;
        }
    }
    if (!holder) co_return SeriesVideoPtr();
    const SeriesVideoPtr current = *findEntry(holder->videos, fid);
    // The last loaded entry may have successors on the server, so the next page is fetched first.
    if (holder->videos.back() == current) {
        co_await fetchVideoList(false, holder, current);
        if (alive.expired()) co_return SeriesVideoPtr();
    }
    // Searched anew, because the insert may have moved the vector's storage and other loads may
    // have changed the list during the await.
    const auto at = findEntry(holder->videos, fid);
    if (at == holder->videos.end() || std::next(at) == holder->videos.end()) co_return SeriesVideoPtr();
    co_return *std::next(at);
}

}  // namespace pelk
