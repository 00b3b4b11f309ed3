#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "toolkit/async/completer.h"
#include "toolkit/ui/painted_content.h"
#include "toolkit/ui/tween.h"

namespace toolkit {

// Where the header that sticks under the pinned headers goes while the next section
// header comes near. All values are in viewport pixels from the list's top edge.
struct StickyInput {
    int pinnedBottom = 0;           // where the pinned headers end
    double top = 0;                 // the sticking header's own place in the content
    int extent = 0;                 // its height
    std::optional<double> nextTop;  // the next section header's place, when there is one
};
struct StickyPlacement {
    double top = 0;
    bool hidden = false;
};
using StickyRule = std::function<StickyPlacement(const StickyInput&)>;

namespace sticky {
// The classic rule: stick under the pinned headers, pushed up by the next header.
StickyPlacement pushUp(const StickyInput& in);
}  // namespace sticky

// A vertical list that builds its row widgets only near the viewport, for lists of
// thousands of entries. Above the rows sit headers that scroll with the content and may
// stay pinned at the top; some rows may be section headers that stick under the pinned
// ones by a rule the caller gives. The list scrolls by wheel and by dragging with the
// mouse (a drag never becomes a click on the row it started on), jumps or animates to
// an offset or a row, and tells which rows exist, by index or by key.
class VirtualList : public QWidget, public ScrollingView {
    Q_OBJECT
public:
    // A row's widget for its index, parented to the list's content.
    using Builder = std::function<QWidget*(int index, QWidget* parent)>;
    // A row's height at a width: measured by the caller, or fixed.
    using Extent = std::function<int(int index, int width)>;

    // How far beyond the viewport rows are kept built, on each side.
    static constexpr int kCacheExtent = 250;

    explicit VirtualList(QWidget* parent = nullptr);
    ~VirtualList() override;

    void setBuilder(Builder builder) { m_builder = std::move(builder); }
    void setExtent(Extent extent);
    void setFixedExtent(int extent);
    // The key a built row is found by (a file, a tab); none leaves rows without keys.
    void setKeyOf(std::function<QString(int index)> keyOf) { m_keyOf = std::move(keyOf); }
    // Which rows are section headers, and how the sticking one is placed.
    void setSectionHeaders(std::function<bool(int index)> isHeader, StickyRule rule = sticky::pushUp);
    // Space below the last row.
    void setBottomPadding(int padding);
    // Drags past an edge stretch and spring back; without, the offset stays clamped.
    void setBouncing(bool bouncing) { m_bouncing = bouncing; }
    // Rows that hold state for their whole life (a section with its own position in a
    // long text): once built they stay, however far they scroll away.
    void setKeepAlive(std::function<bool(int index)> keepAlive) { m_keepAlive = std::move(keepAlive); }
    // Called for a section header whenever it starts or stops sticking at the top, or
    // its section's start (the offset at which its header reaches the top) moves.
    using StickyReport = std::function<void(int index, bool pinned, double sectionStart)>;
    void setStickyReport(StickyReport report);

    // Headers above the rows, in order; the list takes the widget over.
    int addHeader(QWidget* header, int extent, bool pinned);
    void setHeaderExtent(int header, int extent);
    void setHeaderPinned(int header, bool pinned);
    bool isHeaderPinned(int header) const { return m_headers.at(header).pinned; }

    // The number of rows. Growing keeps every built row; shrinking drops those beyond.
    void setCount(int count);
    int count() const { return m_count; }
    // Rows came before `at`: built rows keep their widgets under their new indexes.
    void insertRows(int at, int n);
    // Every row may have changed: built rows are dropped and built again as needed.
    void resetRows();
    // The heights of the rows from `from` on may have changed (measured extents).
    void invalidateExtents(int from = 0);

    double offset() const { return m_offset; }
    double scrollPosition() const override { return m_offset; }
    double maxScrollExtent() const;
    double contentExtent() const;
    // The top of a row in the content (headers included).
    double rowTop(int index) const;
    int rowExtent(int index) const;

    void jumpTo(double offset);
    // The offset is moving because of the user (wheel, drag or keys) right now.
    bool isUserScrolling() const { return m_dragging || m_userStep; }
    // Moves to `offset` over `durationMs`, completing when it gets there (or is overtaken
    // by another move).
    [[nodiscard]] QCoro::Task<void> animateTo(double offset, std::int64_t durationMs);
    // The offset that shows the row at `alignment` of the viewport (0 top edge, 0.5
    // centred, 1 bottom edge), clamped to the scroll range.
    double offsetFor(int index, double alignment) const;
    [[nodiscard]] QCoro::Task<void> scrollToIndex(int index, double alignment, std::int64_t durationMs);
    // Shows the row at `alignment` of the viewport at once, without animation; an index
    // outside the rows does nothing.
    void jumpToIndex(int index, double alignment = 0);
    // The rows whose slot lies at least partly inside the viewport, in order.
    std::vector<int> visibleIndexes() const;

    bool isBuilt(int index) const { return m_built.count(index) > 0; }
    QWidget* builtRow(int index) const;
    // The built row whose key is `key`, and its index.
    QWidget* builtRow(const QString& key) const;
    std::optional<int> builtIndexOf(const QString& key) const;
    std::vector<int> builtIndexes() const;
    // How many rows were built since the list was made (a rebuild counts again).
    std::int64_t buildCount() const { return m_buildCount; }

    // Where the sticking section header is drawn, when one sticks.
    std::optional<int> stickingHeader() const { return m_sticking; }
    std::optional<StickyPlacement> placementOf(int index) const;

    QSize sizeHint() const override { return {300, 400}; }

Q_SIGNALS:
    // Every change of the offset, from any source.
    void scrolled(double offset);
    // The user moved the list (wheel or drag), or started a touchpad pan over it.
    void userScrolled();
    // The rows in the viewport changed (a scroll, a resize, a new count or new extents).
    void visibleIndexesChanged(const std::vector<int>& indexes);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Header {
        QPointer<QWidget> widget;
        int extent = 0;
        bool pinned = false;
    };

    void setOffset(double offset);
    // Moves from the current offset to `to` on the scroll tween.
    void startScroll(double to, std::int64_t durationMs);
    void ensureExtents() const;
    int headersExtent() const;
    int pinnedBottom() const;
    void layoutContent();
    void buildAround();
    // The first section header still below the pinned edge at `pinned`; the one before it
    // (if any) is the one that sticks.
    std::vector<int>::const_iterator firstUnreachedSection(int pinned) const;
    void watchDrag(QWidget* widget);
    bool dragPress(const QPointF& global);
    bool dragMove(const QPointF& global);
    bool dragRelease();
    void settleOverscroll();
    // A wheel turn or key moves the list by `dy` as the user's scroll.
    void userStep(double dy);
    void reportSticky();
    void reportVisible();

    Builder m_builder;
    Extent m_extent;
    std::function<QString(int)> m_keyOf;
    std::function<bool(int)> m_isHeader;
    StickyRule m_stickyRule = sticky::pushUp;
    int m_bottomPadding = 0;
    bool m_bouncing = false;
    std::function<bool(int)> m_keepAlive;
    StickyReport m_stickyReport;
    std::map<int, std::pair<bool, double>> m_reported;
    bool m_userStep = false;
    int m_count = 0;
    std::vector<Header> m_headers;

    // Row tops relative to the first row, one more than the rows; filled on demand.
    mutable std::vector<double> m_tops;
    mutable int m_extentWidth = -1;
    // Indexes of section headers, in order.
    mutable std::vector<int> m_sections;

    QWidget* m_content;
    std::map<int, QPointer<QWidget>> m_built;
    std::int64_t m_buildCount = 0;
    std::optional<int> m_sticking;
    std::map<int, StickyPlacement> m_placements;
    std::vector<int> m_visibleReported;

    double m_offset = 0;
    Tween m_scroll;
    double m_scrollFrom = 0;
    double m_scrollTo = 0;
    std::shared_ptr<Completer<void>> m_scrollDone;

    bool m_springing = false;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressGlobal;
    double m_pressOffset = 0;
};

}  // namespace toolkit
