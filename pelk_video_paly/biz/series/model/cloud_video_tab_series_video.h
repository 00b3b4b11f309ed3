#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "toolkit/json/json.h"

namespace pelk {

struct CloudEpisodeFileInfo;

// One video of a series or folder list. It keeps the server's record as received and
// reads from it on demand, so a value written into the record (the play position) is
// what every holder sees; the entry is therefore shared, never copied.
struct CloudVideoTabSeriesVideo {
    explicit CloudVideoTabSeriesVideo(toolkit::Json json = toolkit::Json::object())
        : rawJson(std::move(json)) {}

    toolkit::Json rawJson;

    std::string fid() const;
    std::string fileName() const;
    // The shooting time, epoch ms: the order of a backup source.
    std::int64_t lShotAt() const;

    // Lists find an entry by its file: the same file from another page is the same entry.
    bool operator==(const CloudVideoTabSeriesVideo& other) const { return fid() == other.fid(); }
};

using SeriesVideoPtr = std::shared_ptr<CloudVideoTabSeriesVideo>;

// A folder entry shown in the series list.
SeriesVideoPtr toSeriesVideo(const CloudEpisodeFileInfo& entry);

}  // namespace pelk
