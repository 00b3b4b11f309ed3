#include "pelk_video_paly/biz/series/widgets/series_backup_list.h"

#include <QPainter>
#include <algorithm>

#include "pelk_video_paly/biz/series/widgets/series_fonts.h"
#include "toolkit/time/clock.h"

namespace pelk {

BackupMonthHeader::BackupMonthHeader(QString name, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)) {}

void BackupMonthHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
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
    if (lineRight > lineLeft)
        p.fillRect(QRectF(lineLeft, height() / 2.0 - 0.25, lineRight - lineLeft, 0.5), faint);
}

SeriesBackupList::SeriesBackupList(QWidget* parent) : SeriesVideoList(parent) {
    setBouncing(false);
    setExtent([this](int row, int) { return m_entries[size_t(row)].video < 0 ? kHeaderExtent : kRowExtent; });
    setSectionHeaders([this](int row) { return m_entries[size_t(row)].video < 0; }, monthHeaderPlacement);
    setBuilder([this](int row, QWidget* host) -> QWidget* {
        const Entry& entry = m_entries[size_t(row)];
        const MonthGroup& group = m_groups[size_t(entry.group)];
        if (entry.video < 0) return new BackupMonthHeader(group.name, host);
        return buildVideo(group.videos[size_t(entry.video)], host);
    });
}

void SeriesBackupList::setVideos(std::vector<SeriesVideoPtr> videos) {
    m_videos = std::move(videos);
    // Regrouped at every change: a new page may open a month above the ones shown.
    const auto oldGroups = std::exchange(m_groups, groupByMonth(m_videos, toolkit::Clock::nowMs()));
    const auto oldEntries = std::exchange(m_entries, {});
    for (size_t g = 0; g < m_groups.size(); ++g) {
        m_entries.push_back({int(g), -1});
        for (size_t v = 0; v < m_groups[g].videos.size(); ++v) m_entries.push_back({int(g), int(v)});
    }
    // A page that only adds rows after the old ones (older videos of the last month or
    // older months) keeps every row built; anything else builds anew.
    const auto same = [&](const Entry& a, const Entry& b) {
        const MonthGroup& ga = oldGroups[size_t(a.group)];
        const MonthGroup& gb = m_groups[size_t(b.group)];
        if (ga.year != gb.year || ga.month != gb.month || a.video != b.video) return false;
        return a.video < 0 || ga.videos[size_t(a.video)] == gb.videos[size_t(b.video)];
    };
    const bool extends = !oldEntries.empty() && oldEntries.size() <= m_entries.size() &&
                         std::equal(oldEntries.begin(), oldEntries.end(), m_entries.begin(), same);
    setCount(int(m_entries.size()));
    if (!extends) resetRows();
}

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
