#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "pelk_video_paly/biz/ai/ai_task.h"

namespace pelk {

class UISectionSummaryTile;

// The chapters as tiles, at most three while folded. With more than three chapters one
// more row follows: the fading strip under the third tile while folded, an empty row
// otherwise.
class AiChapterList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFoldedCount = 3;
    static constexpr int kTileGap = 8;
    static constexpr int kFooterHeight = 20;

    using OnTileChange = std::function<void(bool folded, int index)>;

    explicit AiChapterList(OnTileChange onTileChange, QWidget* parent = nullptr);

    // A rebuild: new chapters make new tiles; the same ones only take the flags.
    void setChapters(std::shared_ptr<const AISectionSummaryTask> task, bool folded,
                     const std::set<int>& expanded);

    int tileCount() const { return int(m_tiles.size()); }
    UISectionSummaryTile* tile(int index) const;
    // The row after the tiles, present with more than three chapters; zero high while
    // the list is unfolded.
    QWidget* footer() const { return m_footer; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

Q_SIGNALS:
    void heightChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutRows();

    OnTileChange m_onTileChange;
    std::shared_ptr<const AISectionSummaryTask> m_task;
    std::vector<UISectionSummaryTile*> m_tiles;
    QPointer<QWidget> m_footer;
    bool m_folded = true;
};

}  // namespace pelk
