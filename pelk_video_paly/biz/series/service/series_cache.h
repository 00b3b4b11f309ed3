#pragma once

#include <QDateTime>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pelk_video_paly/biz/series/model/cloud_video_series_tab_list_resp.h"
#include "pelk_video_paly/biz/series/model/cloud_video_series_tab_video_list_resp.h"

namespace pelk {

// A series opened at one of its videos.
// Built through constructors: g++ 12 may leave an aggregate in a coroutine frame
// without its members built.
struct CacheKey {
    CacheKey(std::string series, std::string fid) : seriesId(std::move(series)), curFid(std::move(fid)) {}

    std::string seriesId;
    std::string curFid;
    QDateTime saveTime;  // set when stored; no part of the key's identity

    bool operator==(const CacheKey& other) const {
        return seriesId == other.seriesId && curFid == other.curFid;
    }
};

// The three answers of one start-up. Shared, not copied: the tabs inside are the live
// objects the data service goes on changing.
struct CacheValue {
    CacheValue() {}  // NOLINT: user-provided, see CacheKey
    CacheValue(std::shared_ptr<CloudVideoSeriesTabListResp> tab,
               std::shared_ptr<CloudVideoSeriesTabVideoListResp> after,
               std::shared_ptr<CloudVideoSeriesTabVideoListResp> before)
        : tabResp(std::move(tab)), afterResp(std::move(after)), beforeResp(std::move(before)) {}

    std::shared_ptr<CloudVideoSeriesTabListResp> tabResp;
    std::shared_ptr<CloudVideoSeriesTabVideoListResp> afterResp;
    std::shared_ptr<CloudVideoSeriesTabVideoListResp> beforeResp;
};

// The series lists opened in this process, so that reopening a video shows its list
// at once. Nothing expires by age; past `maxCount` the older half goes.
class CacheManager {
public:
    static constexpr std::size_t maxCount = 40;

    // Replacing the value of a stored key keeps that key's save time.
    void set(CacheKey key, CacheValue value);
    std::optional<CacheValue> get(const CacheKey& key) const;
    std::size_t size() const { return m_entries.size(); }

private:
    void trim();

    // In insertion order.
    std::vector<std::pair<CacheKey, CacheValue>> m_entries;
};

CacheManager& sharedCache();

}  // namespace pelk
