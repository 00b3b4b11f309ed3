#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/series/model/cloud_video_tab_series_video.h"
#include "toolkit/core/shared_vector.h"
#include "toolkit/ui/virtual_list.h"

namespace pelk {

class SeriesNormalVideo;
using SeriesVideos = toolkit::SharedVector<SeriesVideoPtr>;

// What the two lists of the series panel share: video rows built near the viewport, the
// playing mark and the play state passed to the rows that exist, clicks and hovers
// passed up with their video, and the rows found by their video.
class SeriesVideoList : public toolkit::VirtualList {
    Q_OBJECT
public:
    explicit SeriesVideoList(QWidget* parent = nullptr);

    // The list's videos in list order (a new page, another tab).
    virtual void setVideos(SeriesVideos videos) = 0;
    const SeriesVideos& videos() const { return m_videos; }

    void setPlayingVideo(SeriesVideoPtr video);
    void setPlaying(bool playing);
    void onClick(std::function<void(const SeriesVideoPtr&)> handler) { m_onClick = std::move(handler); }
    void onHover(std::function<void(const SeriesVideoPtr&)> handler) { m_onHover = std::move(handler); }

    // The list row that shows a video (the first with its file), none for another file.
    virtual std::optional<int> rowOf(const std::string& fid) const = 0;
    // The built row of a video, none while it is not built.
    SeriesNormalVideo* builtVideo(const CloudVideoTabSeriesVideo& video) const;
    // Whether a row far from view can be scrolled to exactly; otherwise its place is
    // estimated.
    virtual bool placesEveryRow() const = 0;

protected:
    // The video of a row, none for a month header.
    virtual SeriesVideoPtr videoAt(int row) const = 0;
    QWidget* buildVideo(const SeriesVideoPtr& video, QWidget* parent);

    SeriesVideos m_videos;

private:
    SeriesVideoPtr m_playingVideo;
    bool m_playing = false;
    std::function<void(const SeriesVideoPtr&)> m_onClick;
    std::function<void(const SeriesVideoPtr&)> m_onHover;
};

// The list of an ordinary series or folder: one 114 px row per video, 8 px apart and
// 20 px of space after the last; it bounces at its ends.
class SeriesNormalList : public SeriesVideoList {
    Q_OBJECT
public:
    static constexpr int kGap = 8;
    static constexpr int kLastGap = 20;

    explicit SeriesNormalList(QWidget* parent = nullptr);

    void setVideos(SeriesVideos videos) override;
    std::optional<int> rowOf(const std::string& fid) const override;
    // Every row's place is known from the rows' fixed heights.
    bool placesEveryRow() const override { return true; }

protected:
    SeriesVideoPtr videoAt(int row) const override;
};

}  // namespace pelk
