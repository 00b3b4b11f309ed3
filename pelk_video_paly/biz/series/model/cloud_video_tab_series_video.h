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
    // The name with the search highlight.
    std::string hlName() const;
    // The shooting time, epoch ms: the order of a backup source.
    std::int64_t lShotAt() const;
    std::int64_t duration() const;
    toolkit::Json lastPlayInfo() const;
    std::int64_t lastPlayPos() const;
    // Kept between 0 and `duration`; a record without "last_play_info" gets one, so
    // that the list shows the progress of a video first played in this window.
    void setLastPlayPos(std::int64_t position);
    std::string fileSource() const;
    std::string formatType() const;
    toolkit::Json fileStruct() const;
    std::int64_t videoWidth() const;
    std::int64_t videoHeight() const;
    std::int64_t videoRotate() const;
    // A quality key ("4k" … "low").
    std::string videoMaxResolution() const;
    std::string preview_url() const;

    // The share of the video already watched, 0 without a duration.
    double playPercent() const;
    // Taller than wide as shown, the rotation taken into account.
    bool isVerticalVideo() const;

    // Lists find an entry by its file: the same file from another page is the same entry.
    bool operator==(const CloudVideoTabSeriesVideo& other) const { return fid() == other.fid(); }
};

using SeriesVideoPtr = std::shared_ptr<CloudVideoTabSeriesVideo>;

// A folder entry shown in the series list.
SeriesVideoPtr toSeriesVideo(const CloudEpisodeFileInfo& entry);

}  // namespace pelk
