/*
 * Shows a backup's videos as one flat run of rows, month headers and videos mixed. setVideos turns
 * the list into m_groups, and addEntries flattens those into m_entries, where each row holds a
 * group index and a video index. The callbacks given to the base list and the lookups by row go
 * through m_entries, so it has to match m_groups before setCount announces the rows.
 */
#include "pelk_video_paly/biz/series/widgets/series_backup_list.h"

#include <QPainter>
#include <algorithm>
#include <span>

#include "pelk_video_paly/biz/series/widgets/series_fonts.h"
#include "toolkit/time/clock.h"

namespace pelk {

BackupMonthHeader::BackupMonthHeader(QString name, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)) {}

void BackupMonthHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // An opaque ground, so rows scrolling under the stuck header don't show through.
    p.fillRect(rect(), QColor(0x10, 0x10, 0x10));
    const QFont font = seriesFont(13, 400);
    const QColor faint(255, 255, 255, 77);
    p.setFont(font);
    p.setPen(faint);
    const QFontMetricsF metrics(font);
    const qreal textWidth = metrics.horizontalAdvance(m_name);
    p.drawText(QRectF(20, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_name);
    const qreal lineLeft = 20 + textWidth + 13;
    const qreal lineRight = width() - 20;
    // A long name can leave no room for the line, which is then left out.
    if (lineRight > lineLeft)
        p.fillRect(QRectF(lineLeft, height() / 2.0 - 0.25, lineRight - lineLeft, 0.5), faint);
}

SeriesBackupList::SeriesBackupList(QWidget* parent) : SeriesVideoList(parent) {
    setBouncing(false);
    // These callbacks run later and index m_entries unchecked, so a row beyond its end must not be
    // asked for.
    setExtent([this](int row, int) { return m_entries[size_t(row)].video < 0 ? kHeaderExtent : kRowExtent; });
    setSectionHeaders([this](int row) { return m_entries[size_t(row)].video < 0; }, monthHeaderPlacement);
    setBuilder([this](int row, QWidget* host) -> QWidget* {
        const Entry& entry = m_entries[size_t(row)];
        const MonthGroup& group = m_groups[size_t(entry.group)];
        if (entry.video < 0) return new BackupMonthHeader(group.name, host);
        return buildVideo(group.videos[size_t(entry.video)], host);
    });
}

void SeriesBackupList::setVideos(SeriesVideos videos) {
    if (videos == m_videos) return;
    const size_t shown = m_videos.size();
    // The old list must be a true prefix of the new one. The shown > 0 test also guarantees a last
    // group for back() below, as a non-empty list yields at least one.
    const bool appended =
        shown > 0 && videos.size() > shown && std::equal(m_videos.begin(), m_videos.end(), videos.begin());
    m_videos = std::move(videos);
    const std::int64_t now = toolkit::Clock::nowMs();
    if (appended) {
        // Both counts are taken before appendByMonth grows the groups; they mark where the new
        // rows start.
        const size_t groupsBefore = m_groups.size();
        const size_t lastGroupVideos = m_groups.back().videos.size();
        // A next page mostly goes on with the last month or opens older ones: only its
        // own videos are grouped, and its rows come after the ones built, which stay.
        if (appendByMonth(m_groups, std::span(m_videos.vec()).subspan(shown), now)) {
            // With three groups and five videos in the last, this is addEntries(2, 5): the third
            // month goes on without a second header, and later months get their own.
            addEntries(groupsBefore - 1, lastGroupVideos);
            setCount(int(m_entries.size()));
            return;
        }
    }
    // A first list, another one, or a page with a month shown further up: grouped anew.
    m_groups = groupByMonth(m_videos, now);
    // Old entries may point at groups that are gone, so they are all rebuilt, and resetRows drops
    // the rows built from them.
    m_entries.clear();
    addEntries(0, 0);
    setCount(int(m_entries.size()));
    resetRows();
}

void SeriesBackupList::addEntries(size_t group, size_t video) {
    for (size_t g = group; g < m_groups.size(); ++g) {
        const size_t from = g == group ? video : 0;
        // Groups are created together with their first video, so starting at video 0 means the
        // month has no header row yet.
        if (from == 0) m_entries.push_back({int(g), -1});
        for (size_t v = from; v < m_groups[g].videos.size(); ++v) m_entries.push_back({int(g), int(v)});
    }
}

// Walks the rows from the top and answers the first match; headers count as rows but give no
// video, so they are skipped.
std::optional<int> SeriesBackupList::rowOf(const std::string& fid) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const auto video = videoAt(int(i));
        if (video && video->fid() == fid) return int(i);
    }
    return std::nullopt;
}

const MonthGroup* SeriesBackupList::groupAt(int row) const {
    if (row < 0 || row >= int(m_entries.size()) || m_entries[size_t(row)].video >= 0) return nullptr;
    return &m_groups[size_t(m_entries[size_t(row)].group)];
}

SeriesVideoPtr SeriesBackupList::videoAt(int row) const {
    if (row < 0 || row >= int(m_entries.size())) return nullptr;
    const Entry& entry = m_entries[size_t(row)];
    if (entry.video < 0) return nullptr;
    return m_groups[size_t(entry.group)].videos[size_t(entry.video)];
}

}  // namespace pelk
