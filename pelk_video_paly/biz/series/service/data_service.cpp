#include "pelk_video_paly/biz/series/service/data_service.h"

#include <algorithm>

#include "pelk_video_paly/biz/series/service/series_api.h"

namespace pelk {
namespace {

SeriesTabPtr selectedAmong(const std::vector<SeriesTabPtr>& tabs) {
    const auto it =
        std::find_if(tabs.begin(), tabs.end(), [](const SeriesTabPtr& t) { return t && t->selected; });
    return it == tabs.end() ? nullptr : *it;
}

bool succeeded(const std::shared_ptr<CloudVideoSeriesTabVideoListResp>& answer) {
    return answer && !answer->isFail();
}

std::vector<SeriesVideoPtr>::const_iterator findEntry(const std::vector<SeriesVideoPtr>& videos,
                                                      const std::string& fid) {
    return std::find_if(videos.begin(), videos.end(),
                        [&](const SeriesVideoPtr& v) { return v && v->fid() == fid; });
}

}  // namespace

DataService::DataService() = default;
DataService::~DataService() = default;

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

std::string DataService::cursorValue(const CloudVideoTabSeriesVideo& entry) const {
    return isBackupSrc() ? std::to_string(entry.lShotAt()) : entry.fileName();
}

void DataService::resetData() {
    m_tabs.clear();
    m_series.reset();
    m_rootTab.reset();
}

void DataService::completeStartUps() {
    auto running = std::move(m_runningStartUps);
    m_runningStartUps.clear();
    for (const auto& signal : running) signal->complete();
}

toolkit::Task<void> DataService::initData(std::string seriesId, std::string curFid, std::string fileName,
                                          std::int64_t lShotAt) {
    const std::weak_ptr<int> alive = m_alive;
    m_initCompleter = std::make_shared<toolkit::Completer<void>>();
    m_runningStartUps.push_back(m_initCompleter);
    const CacheKey key(seriesId, curFid);
    if (const auto cached = sharedCache().get(key)) applyAnswers(*cached);

    auto tabResp = co_await requestSeriesTabList(curFid, seriesId, true);
    if (alive.expired()) co_return;
    if (!tabResp || tabResp->isFail()) {
        completeStartUps();
        co_return;
    }
    m_tabs = tabResp->tabs;
    m_series = tabResp->seriesInfo;

    const auto pageQuery = [&](const char* direction) {
        SeriesPageQuery query;
        query.direction = direction;
        const auto tab = selectTab();
        if (tab && isBackupSrc()) {
            query.maxlShotAt = tab->maxlShotAt;
            query.minlShotAt = tab->minlShotAt;
        }
        if (tab) query.fids = tab->fids;
        query.seriesId = seriesId;
        query.sortRule = sortRule();
        query.curFid = curFid;
        query.curValue = isBackupSrc() ? std::to_string(lShotAt) : fileName;
        return query;
    };
    // One after the other, the later page first: it holds the current entry.
    auto afterResp = co_await requestSeriesTabVideoList(pageQuery("after"));
    if (alive.expired()) co_return;
    auto beforeResp = co_await requestSeriesTabVideoList(pageQuery("before"));
    if (alive.expired()) co_return;

    const CacheValue answers(tabResp, afterResp, beforeResp);
    applyAnswers(answers);
    if (succeeded(afterResp) && succeeded(beforeResp)) sharedCache().set(key, answers);
    completeStartUps();
}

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
    if (!selectTab()) {
        m_rootTab = std::make_shared<CloudVideoSeriesTab>();
        m_rootTab->tabId = m_series ? m_series->seriesId : std::string();
    }
    selectTab()->videos = std::move(entries);
}

toolkit::Task<std::vector<SeriesVideoPtr>> DataService::fetchVideoList(bool before, SeriesTabPtr tab,
                                                                       SeriesVideoPtr cursor) {
    const std::weak_ptr<int> alive = m_alive;
    SeriesPageQuery query;
    query.direction = before ? "before" : "after";
    if (tab && isBackupSrc()) {
        query.maxlShotAt = tab->maxlShotAt;
        query.minlShotAt = tab->minlShotAt;
    }
    if (tab) query.fids = tab->fids;
    query.seriesId = m_series ? m_series->seriesId : std::string();
    query.sortRule = sortRule();
    if (cursor) {
        query.curFid = cursor->fid();
        query.curValue = cursorValue(*cursor);
    }
    const auto answer = co_await requestSeriesTabVideoList(std::move(query));
    if (alive.expired() || !succeeded(answer)) co_return std::vector<SeriesVideoPtr>{};
    std::vector<SeriesVideoPtr> page = answer->list;
    if (before) std::reverse(page.begin(), page.end());
    const SeriesTabPtr target = tab ? tab : selectTab();
    if (target && !page.empty()) {
        auto& videos = target->videos;
        videos.insert(before ? videos.begin() : videos.end(), page.begin(), page.end());
    }
    co_return page;
}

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
    if (holder->videos.back() == current) {
        co_await fetchVideoList(false, holder, current);
        if (alive.expired()) co_return SeriesVideoPtr();
    }
    const auto at = findEntry(holder->videos, fid);
    if (at == holder->videos.end() || std::next(at) == holder->videos.end()) co_return SeriesVideoPtr();
    co_return *std::next(at);
}

}  // namespace pelk
