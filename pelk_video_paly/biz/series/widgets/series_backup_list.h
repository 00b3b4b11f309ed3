#pragma once

#include "pelk_video_paly/biz/series/widgets/backup_month_groups.h"
#include "pelk_video_paly/biz/series/widgets/series_video_list.h"

namespace pelk {

// The list of a backup source: the videos by the month they were shot, newest month
// first, each month under a header that sticks below the pinned header. Rows take a
// fixed 98 px; the list stops at its ends instead of bouncing.
class SeriesBackupList : public SeriesVideoList {
    Q_OBJECT
public:
    static constexpr int kRowExtent = 98;
    static constexpr int kHeaderExtent = 32;

    explicit SeriesBackupList(QWidget* parent = nullptr);

    void setVideos(SeriesVideos videos) override;
    std::optional<int> rowOf(const std::string& fid) const override;
    bool placesEveryRow() const override { return false; }

    const std::vector<MonthGroup>& groups() const { return m_groups; }
    // The month header of a list row, none for a video row.
    const MonthGroup* groupAt(int row) const;

protected:
    SeriesVideoPtr videoAt(int row) const override;

private:
    struct Entry {
        int group = 0;
        int video = -1;  // -1: the group's header
    };
    // Entries for the videos of `group` from its `video`-th on and for every group after
    // it, with the month headers of the groups that start there.
    void addEntries(size_t group, size_t video);

    std::vector<MonthGroup> m_groups;
    std::vector<Entry> m_entries;
};

// The dark bar of a month with its name and a thin line.
class BackupMonthHeader : public QWidget {
    Q_OBJECT
public:
    BackupMonthHeader(QString name, QWidget* parent = nullptr);
    const QString& name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
};

}  // namespace pelk
