#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/series/model/cloud_video_series_tab.h"
#include "pelk_video_paly/biz/series/model/cloud_video_tab_series_video.h"
#include "pelk_video_paly/biz/series/model/series_info.h"
#include "pelk_video_paly/biz/series/service/series_api.h"
#include "pelk_video_paly/biz/series/service/series_cache.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/task.h"

namespace pelk {

// The series of the current video: its header, its tab tree of up to three levels
// and, for every visited tab, the entries loaded so far, paged around the current
// video. The tabs and entries are shared with the cache and the series panel, which
// see what is changed in place here.
class DataService {
public:
    DataService();
    ~DataService();
    DataService(const DataService&) = delete;
    DataService& operator=(const DataService&) = delete;

    // The loaded series header; none while empty.
    const std::optional<SeriesInfo>& series() const { return m_series; }
    const std::vector<SeriesTabPtr>& tabs() const { return m_tabs; }
    // Made up locally when no tab is selected, so that entries always belong to a tab.
    const SeriesTabPtr& rootTab() const { return m_rootTab; }

    // Completes when the running start-up ends; none before the first.
    std::optional<QCoro::Task<void>> initDone() const;

    SeriesTabPtr oneSelectTab() const;
    std::vector<SeriesTabPtr> twoTabs() const;
    SeriesTabPtr twoSelectTab() const;
    std::vector<SeriesTabPtr> threeTabs() const;
    SeriesTabPtr threeSelectTab() const;
    // The deepest selected tab, else the root tab, else none: the entries shown and
    // paged are those of this tab.
    SeriesTabPtr selectTab() const;
    // Every tab of the tree, a tab before its children; the root tab alone when there
    // are no tabs.
    std::vector<SeriesTabPtr> allTabs() const;
    bool isBackupSrc() const;
    bool isNormalSrc() const { return !isBackupSrc(); }
    std::string sortRule() const;

    // Forgets the series; a start-up still running writes nothing more.
    void resetData();
    // Loads the tab tree and the pages around the current video, at once from the
    // cache when this video of this series was opened before. Never fails: what a
    // failed request would have brought stays empty. A newer start-up or a reset
    // supersedes it: it then writes nothing more, and its signal completes with the
    // newest start-up's.
    [[nodiscard]] toolkit::Task<void> initData(std::string seriesId, std::string curFid, std::string fileName,
                                               std::int64_t lShotAt);
    // The entry after the file in the tab that holds it, loading one more page when
    // the file is the last one loaded; none at the end or for a file no tab holds.
    [[nodiscard]] toolkit::Task<SeriesVideoPtr> findNextVideo(std::string fid);
    // One page before or after `cursor`, added to the tab's list (the selected tab's
    // without a tab) and returned in list order; empty on failure. Entries the list
    // holds already (another load of the same edge brought them) are neither added nor
    // returned.
    [[nodiscard]] toolkit::Task<std::vector<SeriesVideoPtr>> fetchVideoList(bool before, SeriesTabPtr tab,
                                                                            SeriesVideoPtr cursor);
    // Selects exactly the tab and its ancestors; on the tab's first visit loads its
    // first page.
    [[nodiscard]] toolkit::Task<void> switchToTab(SeriesTabPtr tab);
    // Loads the tab's children and hangs them under it, none of them selected.
    [[nodiscard]] toolkit::Task<void> fetchSubTabs(std::string curFid, SeriesTabPtr tab);

private:
    void applyAnswers(const CacheValue& answers);
    std::string cursorValue(const CloudVideoTabSeriesVideo& entry) const;
    // The end of a start-up: the newest completes every signal still pending, a
    // superseded one leaves its signal to the newest.
    void endStartUp(const std::shared_ptr<toolkit::Completer<void>>& signal);
    SeriesPageQuery pageQuery(const char* direction, const SeriesTabPtr& tab) const;

    std::optional<SeriesInfo> m_series;
    std::vector<SeriesTabPtr> m_tabs;
    SeriesTabPtr m_rootTab;
    // The signal of the latest start-up, and of every start-up still running: a
    // waiter on one that a newer start-up replaced is not left waiting for ever.
    std::shared_ptr<toolkit::Completer<void>> m_initCompleter;
    std::vector<std::shared_ptr<toolkit::Completer<void>>> m_runningStartUps;
    // Moves on with every start-up and reset: a start-up writes only while it holds
    // the current one.
    std::uint64_t m_stateGeneration = 0;
    // Expires with the service, so that a request answering later touches nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace pelk
