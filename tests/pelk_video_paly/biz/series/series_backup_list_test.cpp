#include "pelk_video_paly/biz/series/widgets/series_backup_list.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <map>

#include "tests/support/test_env.h"

namespace pelk {
namespace series_backup_list_test {

using toolkit::Json;

// A backup video shot in the middle of a month given as year * 100 + month.
SeriesVideoPtr shotIn(int yearMonth, int n) {
    const QDateTime shot(QDate(yearMonth / 100, yearMonth % 100, 15), QTime(12, 0));
    return std::make_shared<CloudVideoTabSeriesVideo>(
        Json{{"fid", std::to_string(yearMonth) + "_" + std::to_string(n)},
             {"l_shot_at", shot.toMSecsSinceEpoch()}});
}

// The list's rows from top to bottom: "#" and the month for a header, else the video's fid.
std::vector<std::string> rowsOf(const SeriesBackupList& list, const std::vector<SeriesVideoPtr>& videos) {
    std::vector<std::string> rows(size_t(list.count()));
    for (int r = 0; r < list.count(); ++r) {
        if (const MonthGroup* group = list.groupAt(r)) rows[size_t(r)] = "#" + group->name.toStdString();
    }
    for (const auto& v : videos) {
        if (const auto r = list.rowOf(v->fid()); r && *r < list.count()) rows[size_t(*r)] = v->fid();
    }
    return rows;
}

// The same, as a whole list grouped at once would have them.
std::vector<std::string> groupedAtOnce(const std::vector<SeriesVideoPtr>& videos) {
    std::vector<std::string> rows;
    for (const auto& group : groupByMonth(videos, toolkit::Clock::nowMs())) {
        rows.push_back("#" + group.name.toStdString());
        for (const auto& v : group.videos) rows.push_back(v->fid());
    }
    return rows;
}

TEST(SeriesBackupListPages, ANextPageAddsItsRowsAfterTheBuiltOnesWhichStay) {
    struct Case {
        const char* name;
        std::vector<int> page;  // the months of the next page's videos, in list order
        bool keepsRows;
    };
    // The clock stands in 2025: its months go without their year.
    const std::vector<Case> cases = {
        {"the last month goes on", {202503, 202503, 202503}, true},
        {"older months open", {202503, 202502, 202502, 202412}, true},
        // A video of a month further up goes into that month's group.
        {"a month further up", {202502, 202505, 202503}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SeriesVideoPtr> videos;
        for (int n = 0; n < 10; ++n) videos.push_back(shotIn(202505, n));
        for (int n = 0; n < 10; ++n) videos.push_back(shotIn(202503, n));
        SeriesBackupList list;
        list.resize(354, 720);
        list.show();
        list.setVideos(videos);
        // At the end, where the next page is asked for: the last rows are built.
        list.jumpTo(list.maxScrollExtent());
        toolkit::drainPosted();
        ASSERT_TRUE(list.isBuilt(list.count() - 1));
        std::map<int, QWidget*> built;
        for (int i : list.builtIndexes()) built[i] = list.builtRow(i);
        const auto buildsBefore = list.buildCount();

        for (size_t n = 0; n < c.page.size(); ++n) videos.push_back(shotIn(c.page[n], int(100 + n)));
        list.setVideos(videos);
        toolkit::drainPosted();

        EXPECT_EQ(rowsOf(list, videos), groupedAtOnce(videos));
        if (!c.keepsRows) continue;
        for (const auto& [index, row] : built) EXPECT_EQ(list.builtRow(index), row) << "row " << index;
        // Only rows of the page itself were built.
        EXPECT_LE(list.buildCount() - buildsBefore, std::int64_t(c.page.size() + 2));
    }
}

TEST(SeriesBackupListPages, AnotherListIsGroupedAnew) {
    SeriesBackupList list;
    list.resize(354, 720);
    list.show();
    const std::vector<SeriesVideoPtr> first{shotIn(202505, 0), shotIn(202412, 0)};
    list.setVideos(first);
    toolkit::drainPosted();
    QWidget* header = list.builtRow(0);
    ASSERT_NE(header, nullptr);
    const std::vector<SeriesVideoPtr> other{shotIn(202401, 0), shotIn(202401, 1)};
    list.setVideos(other);
    toolkit::drainPosted();
    EXPECT_EQ(rowsOf(list, other), (std::vector<std::string>{"#2024年1月", "202401_0", "202401_1"}));
    EXPECT_NE(list.builtRow(0), header);
    list.setVideos({});
    EXPECT_EQ(list.count(), 0);
}

}  // namespace series_backup_list_test
}  // namespace pelk
