#include "pelk_video_paly/biz/series/widgets/series_video_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "pelk_video_paly/biz/series/widgets/series_backup_list.h"
#include "pelk_video_paly/biz/series/widgets/series_normal_video.h"
#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"

namespace pelk {
namespace series_video_list_test {

using toolkit::Json;

std::vector<SeriesVideoPtr> videos(int from, int count) {
    std::vector<SeriesVideoPtr> out;
    const std::int64_t shot = QDateTime(QDate(2024, 3, 15), QTime(12, 0)).toMSecsSinceEpoch();
    for (int i = from; i < from + count; ++i) {
        out.push_back(std::make_shared<CloudVideoTabSeriesVideo>(
            Json{{"fid", "v" + std::to_string(i)}, {"duration", 1000}, {"l_shot_at", shot}}));
    }
    return out;
}

// Counts the paints of every row built so far.
class PaintCounter : public QObject {
public:
    void watch(toolkit::VirtualList& list) {
        for (int i : list.builtIndexes()) {
            QWidget* row = list.builtRow(i);
            if (m_rows.emplace(row, i).second) row->installEventFilter(this);
        }
    }
    // The indexes of the rows painted since the last call.
    std::vector<int> takePainted() {
        QApplication::processEvents();
        toolkit::drainPosted();
        std::vector<int> out(m_painted.begin(), m_painted.end());
        m_painted.clear();
        return out;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (auto it = m_rows.find(watched); it != m_rows.end()) m_painted.insert(it->second);
        }
        return false;
    }

private:
    std::map<QObject*, int> m_rows;
    std::set<int> m_painted;
};

struct ListKind {
    const char* name;
    std::function<std::unique_ptr<SeriesVideoList>()> make;
};
const std::vector<ListKind> kKinds = {
    {"normal", [] { return std::make_unique<SeriesNormalList>(); }},
    {"backup", [] { return std::make_unique<SeriesBackupList>(); }},
};

// The panel hands the playing video on with every store change, a next page included:
// the rows on screen must not all be drawn again for it, only the rows whose mark or
// position changed.
TEST(SeriesVideoListRepaint, ANextPageOrASeekRedrawsOnlyTheRowsThatChanged) {
    for (const auto& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        auto list = kind.make();
        list->resize(354, 720);
        auto shown = videos(0, 30);
        const SeriesVideoPtr playing = shown[2];
        list->setVideos(shown);
        list->setPlayingVideo(playing);
        list->show();
        PaintCounter paints;
        paints.watch(*list);
        paints.takePainted();
        const auto playingRow = *list->rowOf(playing->fid());
        ASSERT_TRUE(list->isBuilt(playingRow));

        // A next page: nothing on screen changed.
        const auto page = videos(30, 25);
        shown.insert(shown.end(), page.begin(), page.end());
        list->setVideos(shown);
        list->setPlayingVideo(playing);
        EXPECT_EQ(paints.takePainted(), std::vector<int>{});

        // A seek moves the playing video's position in place: its row alone shows it.
        playing->setLastPlayPos(500);
        list->setPlayingVideo(playing);
        EXPECT_EQ(paints.takePainted(), std::vector<int>{playingRow});

        // Another video plays: the two rows whose mark moves.
        const auto next = shown[4];
        list->setPlayingVideo(next);
        EXPECT_EQ(paints.takePainted(), (std::vector<int>{playingRow, *list->rowOf(next->fid())}));
        EXPECT_TRUE(qobject_cast<SeriesNormalVideo*>(list->builtRow(*list->rowOf(next->fid())))->isCurrent());
        EXPECT_FALSE(qobject_cast<SeriesNormalVideo*>(list->builtRow(playingRow))->isCurrent());
    }
}

}  // namespace series_video_list_test
}  // namespace pelk
