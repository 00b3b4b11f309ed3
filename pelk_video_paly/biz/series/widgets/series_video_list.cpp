/*
 * Keeps the built video rows in step with the videos, the playing video and the play state,
 * changing as few of them as it can. A row takes the stored state when it is built, and later
 * changes go to the rows that exist. In SeriesNormalList row numbers are positions in m_videos, so
 * setVideos() replaces that first and then tells the virtual list what changed.
 */
#include "pelk_video_paly/biz/series/widgets/series_video_list.h"

#include <algorithm>

#include "pelk_video_paly/biz/series/widgets/series_normal_video.h"

namespace pelk {

SeriesVideoList::SeriesVideoList(QWidget* parent) : toolkit::VirtualList(parent) {
    // videoAt() is pure virtual here, so this may run only once the derived list is constructed. A
    // row without a video gets an empty key.
    setKeyOf([this](int row) {
        const auto video = videoAt(row);
        return video ? SeriesNormalVideo::keyOf(*video) : QString();
    });
}

QWidget* SeriesVideoList::buildVideo(const SeriesVideoPtr& video, QWidget* parent) {
    auto* row = new SeriesNormalVideo(video, parent);
    // Compares the videos, not the pointers to them; without a playing video no row is marked.
    row->setCurrent(m_playingVideo && *m_playingVideo == *video);
    row->setPlaying(m_playing);
    row->onClick([this, video] {
        // Reads the handler at the click, so one set after the row was built works too.
        if (m_onClick) m_onClick(video);
    });
    row->onHover([this](const SeriesVideoPtr& v) {
        if (m_onHover) m_onHover(v);
    });
    return row;
}

void SeriesVideoList::setPlayingVideo(SeriesVideoPtr video) {
    m_playingVideo = std::move(video);
    // Every store change passes the playing video on, a new page included: only the rows
    // that gain or lose the mark, and the playing one (a seek moves its position in
    // place), are drawn again, not every row on screen.
    for (int index : builtIndexes()) {
        auto* row = qobject_cast<SeriesNormalVideo*>(builtRow(index));
        if (!row) continue;
        const bool current = m_playingVideo && *m_playingVideo == *row->video();
        if (row->isCurrent() != current) {
            row->setCurrent(current);
        } else if (current) {
            row->refresh();
        }
    }
}

void SeriesVideoList::setPlaying(bool playing) {
    if (m_playing == playing) return;
    m_playing = playing;
    for (int index : builtIndexes()) {
        if (auto* row = qobject_cast<SeriesNormalVideo*>(builtRow(index))) row->setPlaying(playing);
    }
}

SeriesNormalVideo* SeriesVideoList::builtVideo(const CloudVideoTabSeriesVideo& video) const {
    return qobject_cast<SeriesNormalVideo*>(builtRow(SeriesNormalVideo::keyOf(video)));
}

SeriesNormalList::SeriesNormalList(QWidget* parent) : SeriesVideoList(parent) {
    setBouncing(true);
    // With rows 114 px high, three videos take 122 + 122 + 134 = 378 px.
    setExtent([this](int row, int) {
        return SeriesNormalVideo::kHeight + (row + 1 == int(m_videos.size()) ? kLastGap : kGap);
    });
    setBuilder([this](int row, QWidget* host) {
        auto* widget = static_cast<SeriesNormalVideo*>(buildVideo(m_videos[row], host));
        widget->setBottomGap(row + 1 == int(m_videos.size()) ? kLastGap : kGap);
        return widget;
    });
}

void SeriesNormalList::setVideos(SeriesVideos videos) {
    const auto old = std::exchange(m_videos, std::move(videos));
    // A page added at an end keeps the rows already built; anything else builds anew.
    const bool appended =
        !old.empty() && old.size() < m_videos.size() && std::equal(old.begin(), old.end(), m_videos.begin());
    const size_t added = m_videos.size() - std::min(m_videos.size(), old.size());
    // From 20 videos to 30, added is 10 and the old list must match from position 10 on. The size
    // check comes first, as std::equal() would otherwise run past the end of a shorter list.
    const bool prepended = !old.empty() && old.size() < m_videos.size() &&
                           std::equal(old.begin(), old.end(), m_videos.begin() + ptrdiff_t(added));
    if (appended) {
        // The old last row loses its larger gap.
        const int oldLast = int(old.size()) - 1;
        if (auto* row = qobject_cast<SeriesNormalVideo*>(builtRow(oldLast))) row->setBottomGap(kGap);
        invalidateExtents(oldLast);
        setCount(int(m_videos.size()));
    } else if (prepended) {
        // The old last row is still the last, so its gap stays.
        insertRows(0, int(added));
    } else {
        // A list of the same length lands here too, even with the same videos.
        setCount(int(m_videos.size()));
        resetRows();
    }
}

std::optional<int> SeriesNormalList::rowOf(const std::string& fid) const {
    for (size_t i = 0; i < m_videos.size(); ++i) {
        if (m_videos[i]->fid() == fid) return int(i);
    }
    return std::nullopt;
}

SeriesVideoPtr SeriesNormalList::videoAt(int row) const {
    return row >= 0 && row < int(m_videos.size()) ? m_videos[size_t(row)] : nullptr;
}

}  // namespace pelk
