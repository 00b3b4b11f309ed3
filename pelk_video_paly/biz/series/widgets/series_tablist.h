#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "pelk_video_paly/biz/series/model/cloud_video_series_tab.h"
#include "toolkit/async/task.h"

namespace pelk {

class SeriesTabColumn;

// The tab list over the window: the level-1 tabs in a column beside the entry, and for a
// hovered tab with children its children in a further column to the left, up to three.
class SeriesTablist : public QWidget {
    Q_OBJECT
public:
    using TabChain = std::vector<std::shared_ptr<const CloudVideoSeriesTab>>;
    // Puts a tab's children into the next column.
    using ColumnHolder = std::function<void(std::vector<SeriesTabPtr>)>;

    struct Inputs {
        std::vector<SeriesTabPtr> tabs;
        TabChain playingChain;
        TabChain selectedChain;
        std::function<void(const SeriesTabPtr&)> onTap;
        std::function<toolkit::Task<void>(SeriesTabPtr, ColumnHolder)> onHover;
        std::function<void()> onDismiss;
        QPointer<QWidget> anchor;
        int tabLevelNum = 0;
    };

    static constexpr int kRowHeight = 36;
    static constexpr int kMaxHeight = 390;
    static constexpr int kMaxWidth = 202;
    static constexpr int kListTop = 10;
    static constexpr int kBottomMargin = 30;
    static constexpr int kFirstColumnRight = 15;
    static constexpr int kOverlap = 5;
    static constexpr std::int64_t kLoadingMarkMs = 2000;
    static constexpr std::int64_t kRevealDelayMs = 200;
    static constexpr std::int64_t kRevealMs = 500;

    explicit SeriesTablist(Inputs inputs, QWidget* parent = nullptr);
    ~SeriesTablist() override;

    // A column's width for its tabs: the widest name's row, at most 202 px.
    static int tabMaxWidth(const std::vector<SeriesTabPtr>& tabs);
    static int columnHeight(int tabs);

    // Column k (1 to 3): its tabs and its place in the list (none while empty).
    const std::vector<SeriesTabPtr>& columnTabs(int k) const;
    QRect columnGeometry(int k) const;
    SeriesTabColumn* column(int k) const;
    SeriesTabPtr hoveredTab() const { return m_hovered; }
    // A row's highlight as it is drawn now.
    bool isHighlighted(const SeriesTabPtr& tab) const;

    // The pointer entered a row (called by the row).
    void hoverRow(const SeriesTabPtr& tab, QWidget* row);
    void tapRow(const SeriesTabPtr& tab);
    bool isPlayingChain(const SeriesTabPtr& tab) const;
    bool inSelectedChain(const SeriesTabPtr& tab) const;
    bool isUntouched(const SeriesTabPtr& tab) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Asks for a tab's children and shows them while the tab is still the hovered one.
    static toolkit::Task<void> loadChildren(
        SeriesTablist* owner, SeriesTabPtr tab, int column,
        std::function<toolkit::Task<void>(SeriesTabPtr, ColumnHolder)> onHover);
    void setColumn(int k, std::vector<SeriesTabPtr> tabs);
    void clearFrom(int k);
    void placeColumns();
    int marginRight(int k) const;

    Inputs m_in;
    std::array<std::vector<SeriesTabPtr>, 3> m_tabs;
    std::array<QPointer<SeriesTabColumn>, 3> m_columns;
    SeriesTabPtr m_hovered;
    std::vector<const CloudVideoSeriesTab*> m_touched;
    // Where the next column opens (window coordinates, less the list's top), and where
    // each column opened: below the pointer, or lifted to end 30 px above the bottom.
    int m_mouseY = 0;
    std::array<int, 3> m_columnTops{};
};

}  // namespace pelk
