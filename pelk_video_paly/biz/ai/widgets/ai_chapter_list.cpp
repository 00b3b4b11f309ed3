/*
 * Keeps a column of chapter tiles in step with a task, a fold flag and the set of expanded
 * indices. setChapters reuses the tiles while the task pointer stays the same, adding or dropping
 * them only at the end, so a tile's position in the vector stays its chapter index. heightForWidth
 * and layoutRows add up the same tile heights, gaps and footer, and must be changed together.
 */
#include "pelk_video_paly/biz/ai/widgets/ai_chapter_list.h"

#include <QLinearGradient>
#include <QPainter>

#include "pelk_video_paly/biz/ai/widgets/ui_section_summary_tile.h"

namespace pelk {

namespace {

// The hint that more chapters follow: the top of a further tile fading out. Clicks go
// nowhere.
class ChapterFadeStrip : public QWidget {
public:
    explicit ChapterFadeStrip(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (height() == 0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fade(0, 0, 0, height());
        fade.setColorAt(0, QColor(255, 255, 255, 15));
        fade.setColorAt(1, QColor(255, 255, 255, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fade);
        // The shape runs 8 pixels past the bottom edge, where the widget clips it, so only the top
        // corners look rounded.
        painter.drawRoundedRect(QRectF(8, 0, width() - 16, height() + 8), 8, 8);
    }
};

}  // namespace

AiChapterList::AiChapterList(OnTileChange onTileChange, QWidget* parent)
    : QWidget(parent), m_onTileChange(std::move(onTileChange)) {}

void AiChapterList::setChapters(std::shared_ptr<const AISectionSummaryTask> task, bool folded,
                                const std::set<int>& expanded) {
    m_folded = folded;
    // The conditional yields a temporary whose life this reference extends, so the list stays
    // readable after the task is moved from below.
    const auto& chapters = task ? task->data : std::vector<AISectionSummary>{};
    const int count = int(chapters.size());
    // Five chapters give 3 tiles while folded and 5 otherwise; three or fewer are shown in full
    // either way.
    const int shown = count > kFoldedCount && folded ? kFoldedCount : count;
    if (task != m_task) {
        // deleteLater keeps a tile alive until control is back in the event loop, so it is hidden
        // first to leave the screen at once.
        for (auto* tile : m_tiles) {
            tile->hide();
            tile->deleteLater();
        }
        m_tiles.clear();
        m_task = std::move(task);
    }
    while (int(m_tiles.size()) > shown) {
        m_tiles.back()->hide();
        m_tiles.back()->deleteLater();
        m_tiles.pop_back();
    }
    while (int(m_tiles.size()) < shown) {
        const int index = int(m_tiles.size());
        auto* tile =
            new UISectionSummaryTile(index, chapters[index], !expanded.contains(index), m_onTileChange, this);
        // A tile that changes height moves those below it, and the list's own height with them.
        connect(tile, &UISectionSummaryTile::heightChanged, this, [this] {
            layoutRows();
            updateGeometry();
            Q_EMIT heightChanged();
        });
        tile->show();
        m_tiles.push_back(tile);
    }
    for (int i = 0; i < shown; ++i) m_tiles[i]->setFolded(!expanded.contains(i));
    // The footer depends on the chapter count alone; folding only changes the height layoutRows
    // gives it.
    if (count > kFoldedCount && !m_footer) {
        m_footer = new ChapterFadeStrip(this);
        m_footer->show();
    } else if (count <= kFoldedCount && m_footer) {
        delete m_footer.data();
    }
    layoutRows();
    updateGeometry();
    Q_EMIT heightChanged();
}

UISectionSummaryTile* AiChapterList::tile(int index) const {
    return index >= 0 && index < tileCount() ? m_tiles[index] : nullptr;
}

int AiChapterList::heightForWidth(int width) const {
    int h = 0;
    for (std::size_t i = 0; i < m_tiles.size(); ++i)
        h += (i ? kTileGap : 0) + m_tiles[i]->heightForWidth(width);
    // Three folded tiles of 60 with a footer need 180 + 2 * 8 + 20 = 216.
    if (m_footer && m_folded) h += kFooterHeight;
    return h;
}

void AiChapterList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutRows();
}

void AiChapterList::layoutRows() {
    int y = 0;
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        if (i) y += kTileGap;
        const int h = m_tiles[i]->heightForWidth(width());
        m_tiles[i]->setGeometry(0, y, width(), h);
        y += h;
    }
    if (m_footer) m_footer->setGeometry(0, y, width(), m_folded ? kFooterHeight : 0);
}

}  // namespace pelk
