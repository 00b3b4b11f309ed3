/*
 * Scrolls a long column of rows while building widgets just for those near the viewport. Row
 * heights are summed into m_tops, which turns an offset into row indexes by binary search. Wheel,
 * keys, drags and animated scrolls change m_offset through setOffset(), which clamps it and calls
 * layoutContent(); that builds and drops rows, places them, lays the sticking section header and
 * the list's own headers over them, and reports last. Changes to rows or heights must first
 * shorten or clear m_tops, since ensureExtents() measures just what is missing from its end.
 */
#include "toolkit/ui/virtual_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace toolkit {

namespace {
// A drag past an edge moves the list by this share of the pointer's way.
constexpr double kOverscrollResistance = 0.5;
constexpr std::int64_t kSpringBackMs = 250;
// Pixels per wheel notch (120 units), as desktop lists scroll.
constexpr double kWheelStep = 100;
// A row may go while Qt is still delivering an event to it (the wheel turn or the move
// that scrolled it away): it leaves the screen at once and is deleted after the event.
void drop(QWidget* row) {
    // The map holds guarded pointers, so a row deleted elsewhere arrives here as null.
    if (!row) return;
    row->hide();
    row->deleteLater();
}
}  // namespace

// The next section header pushes the sticking one up as it arrives. With the pinned edge at 50, an
// extent of 30 and the next header at 60, the top is 60 - 30 = 30, so 20 pixels slide beneath the
// pinned headers.
StickyPlacement sticky::pushUp(const StickyInput& in) {
    double top = in.pinnedBottom;
    if (in.nextTop) top = std::min(top, *in.nextTop - in.extent);
    return {top, false};
}

VirtualList::VirtualList(QWidget* parent)
    : QWidget(parent), m_content(new QWidget(this)), m_scroll(this, 250, curves::easeInOut) {
    setFocusPolicy(Qt::WheelFocus);
    m_content->setAttribute(Qt::WA_NoSystemBackground);
    // The tween runs from 0 to 1 and is mapped onto the scroll's two ends: from 100 to 300, a
    // value of 0.25 gives offset 150.
    m_scroll.onValue([this](double v) { setOffset(m_scrollFrom + (m_scrollTo - m_scrollFrom) * v); });
    m_scroll.onDone([this] {
        m_springing = false;
        // The completer is taken out of the member before it completes, so code that runs on
        // completion can start another scroll without losing that scroll's own completer.
        if (auto done = std::exchange(m_scrollDone, nullptr)) done->complete();
    });
}

VirtualList::~VirtualList() {
    // Whoever waits for a scroll ends with the list.
    if (auto done = std::exchange(m_scrollDone, nullptr)) done->complete();
}

void VirtualList::setExtent(Extent extent) {
    m_extent = std::move(extent);
    invalidateExtents();
}

void VirtualList::setFixedExtent(int extent) {
    setExtent([extent](int, int) { return extent; });
}

void VirtualList::setSectionHeaders(std::function<bool(int)> isHeader, StickyRule rule) {
    m_isHeader = std::move(isHeader);
    m_stickyRule = std::move(rule);
    invalidateExtents();
}

void VirtualList::setStickyReport(StickyReport report) {
    m_stickyReport = std::move(report);
    // Forgetting what was told makes the layout below report all sections to the new listener.
    m_reported.clear();
    layoutContent();
}

void VirtualList::setBottomPadding(int padding) {
    m_bottomPadding = padding;
    layoutContent();
}

int VirtualList::addHeader(QWidget* header, int extent, bool pinned) {
    header->setParent(m_content);
    header->show();
    watchDrag(header);
    m_headers.push_back({header, extent, pinned});
    layoutContent();
    return int(m_headers.size()) - 1;
}

void VirtualList::setHeaderExtent(int header, int extent) {
    if (m_headers.at(header).extent == extent) return;
    m_headers.at(header).extent = extent;
    // A header's height changes the scroll range, so the offset is clamped again as well as laid
    // out.
    setOffset(m_offset);
}

void VirtualList::setHeaderPinned(int header, bool pinned) {
    if (m_headers.at(header).pinned == pinned) return;
    m_headers.at(header).pinned = pinned;
    layoutContent();
}

void VirtualList::setCount(int count) {
    count = std::max(0, count);
    if (count == m_count) return;
    // Rows past the new end go before the layout, which reads m_tops at each built index. A row
    // held by m_keepAlive would otherwise survive with an index that m_tops no longer covers.
    for (auto it = m_built.lower_bound(count); it != m_built.end();) {
        drop(it->second.data());
        it = m_built.erase(it);
    }
    // Rows already measured keep their heights: an appended page measures only itself.
    if (int(m_tops.size()) > count + 1) m_tops.resize(count + 1);
    std::erase_if(m_sections, [count](int i) { return i >= count; });
    m_count = count;
    setOffset(m_offset);
}

void VirtualList::insertRows(int at, int n) {
    if (n <= 0) return;
    std::map<int, QPointer<QWidget>> moved;
    // Built widgets are kept and renumbered: inserting 3 rows at 2 turns row 4 into row 7 and
    // leaves row 1 alone. The offset stays the same in pixels, so rows inserted above the view
    // push its content down.
    for (auto& [index, row] : m_built) moved.emplace(index >= at ? index + n : index, row);
    m_built = std::move(moved);
    m_count += n;
    m_tops.clear();
    setOffset(m_offset);
}

// Discards the built widgets, those held by m_keepAlive included, and all measured heights; the
// layout then asks the builder afresh for the rows near the viewport.
void VirtualList::resetRows() {
    for (auto& [index, row] : m_built) drop(row.data());
    m_built.clear();
    m_tops.clear();
    setOffset(m_offset);
}

void VirtualList::invalidateExtents(int from) {
    if (from <= 0) {
        m_tops.clear();
    } else if (int(m_tops.size()) > from + 1) {
        // Rows before `from` keep their heights. With from = 3 four entries stay, the tops of rows
        // 0 to 3, and measuring resumes with row 3.
        m_tops.resize(from + 1);
        std::erase_if(m_sections, [from](int i) { return i >= from; });
    }
    layoutContent();
}

// m_tops[i] is the top of row i below the headers, and one last entry holds the end of the final
// row. Heights of 40, 60 and 40 give 0, 40, 100, 140. Heights may depend on the width, so a new
// width discards them.
void VirtualList::ensureExtents() const {
    if (m_extentWidth != width()) {
        m_extentWidth = width();
        m_tops.clear();
    }
    if (m_tops.empty()) {
        m_tops.push_back(0);
        m_sections.clear();
    }
    // The last entry is the top of the first unmeasured row, so the loop continues there. Section
    // indexes are appended in rising order, which firstUnreachedSection() needs for its binary
    // search.
    const int from = int(m_tops.size()) - 1;
    m_tops.reserve(m_count + 1);
    for (int i = from; i < m_count; ++i) {
        m_tops.push_back(m_tops.back() + (m_extent ? m_extent(i, m_extentWidth) : 0));
        if (m_isHeader && m_isHeader(i)) m_sections.push_back(i);
    }
}

int VirtualList::headersExtent() const {
    int sum = 0;
    for (const auto& h : m_headers) sum += h.extent;
    return sum;
}

int VirtualList::pinnedBottom() const {
    // A pinned header sticks below the pinned ones before it, or stays at its place in
    // the content while that is lower.
    int bottom = 0;
    // With a plain header of 100 and then a pinned one of 50, offset 30 gives 70 + 50 = 120; at
    // offset 200 the pinned header has reached the top and the result is 50.
    int natural = 0;
    for (const auto& h : m_headers) {
        if (h.pinned) bottom = std::max(bottom, int(std::lround(natural - m_offset))) + h.extent;
        natural += h.extent;
    }
    return std::max(bottom, 0);
}

double VirtualList::contentExtent() const {
    ensureExtents();
    return headersExtent() + m_tops.back() + (m_count > 0 ? m_bottomPadding : 0);
}

double VirtualList::maxScrollExtent() const {
    return std::max(0.0, contentExtent() - height());
}

// An index equal to the count is allowed and gives the end of the last row.
double VirtualList::rowTop(int index) const {
    ensureExtents();
    return headersExtent() + m_tops.at(std::clamp(index, 0, m_count));
}

int VirtualList::rowExtent(int index) const {
    ensureExtents();
    return int(m_tops.at(index + 1) - m_tops.at(index));
}

void VirtualList::jumpTo(double offset) {
    m_scroll.stop();
    m_springing = false;
    // Stopping the tween does not call its onDone, so whoever awaits the interrupted scroll is
    // released here.
    if (auto done = std::exchange(m_scrollDone, nullptr)) done->complete();
    setOffset(offset);
}

// A new scroll ends the wait of the one before it. The returned task finishes when the tween
// arrives, or earlier if jumpTo(), another animateTo() or the destructor completes it; finishing
// therefore does not prove that the offset was reached.
QCoro::Task<void> VirtualList::animateTo(double offset, std::int64_t durationMs) {
    if (auto done = std::exchange(m_scrollDone, nullptr)) done->complete();
    m_springing = false;
    if (durationMs <= 0 || offset == m_offset) {
        jumpTo(offset);
        co_return;
    }
    auto done = std::make_shared<Completer<void>>();
    m_scrollDone = done;
    startScroll(offset, durationMs);
    co_await done->future();
}

void VirtualList::startScroll(double to, std::int64_t durationMs) {
    // Both ends are set before the tween is touched, because jumpTo(0) reports a value at once.
    // With the ends of an earlier scroll still in place, that report would throw the list back to
    // the old start.
    m_scrollFrom = m_offset;
    m_scrollTo = to;
    m_scroll.setDuration(durationMs);
    m_scroll.jumpTo(0);
    m_scroll.forward();
}

// Alignment 0 puts the row at the viewport's top, 1 at its bottom. A row 40 high at 1000 in a
// viewport of 600 with alignment 0.5 gives 1000 - 0.5 * 560 = 720. Near the ends the clamp wins
// over the alignment.
double VirtualList::offsetFor(int index, double alignment) const {
    const double target = rowTop(index) - alignment * (height() - rowExtent(index));
    return std::clamp(target, 0.0, maxScrollExtent());
}

QCoro::Task<void> VirtualList::scrollToIndex(int index, double alignment, std::int64_t durationMs) {
    if (index < 0 || index >= m_count) co_return;
    co_await animateTo(offsetFor(index, alignment), durationMs);
}

void VirtualList::jumpToIndex(int index, double alignment) {
    if (index < 0 || index >= m_count) return;
    jumpTo(offsetFor(index, alignment));
}

std::vector<int> VirtualList::visibleIndexes() const {
    std::vector<int> out;
    if (m_count == 0 || height() <= 0) return out;
    ensureExtents();
    // From here on positions are relative to the first row, as in m_tops, so the top is negative
    // while the headers are in view. Rows covered by a pinned header still count as visible.
    const double top = m_offset - headersExtent();
    const double bottom = top + height();
    // The first row whose slot ends below the viewport's top, then on while rows start
    // above its bottom.
    auto first = int(std::upper_bound(m_tops.begin() + 1, m_tops.end(), top) - m_tops.begin()) - 1;
    for (int i = std::max(0, first); i < m_count && m_tops[size_t(i)] < bottom; ++i) {
        if (m_tops[size_t(i) + 1] > top) out.push_back(i);
    }
    return out;
}

void VirtualList::reportVisible() {
    auto now = visibleIndexes();
    if (now == m_visibleReported) return;
    // Stored before the signal, since a slot may scroll the list and come back here.
    m_visibleReported = now;
    Q_EMIT visibleIndexesChanged(now);
}

QWidget* VirtualList::builtRow(int index) const {
    auto it = m_built.find(index);
    return it == m_built.end() ? nullptr : it->second.data();
}

QWidget* VirtualList::builtRow(const QString& key) const {
    const auto index = builtIndexOf(key);
    return index ? builtRow(*index) : nullptr;
}

// Searches the built rows alone: a key whose row is far from the viewport gives nothing, even if
// the list contains it.
std::optional<int> VirtualList::builtIndexOf(const QString& key) const {
    if (!m_keyOf) return std::nullopt;
    for (const auto& [index, row] : m_built) {
        if (row && m_keyOf(index) == key) return index;
    }
    return std::nullopt;
}

std::vector<int> VirtualList::builtIndexes() const {
    std::vector<int> out;
    for (const auto& [index, row] : m_built) out.push_back(index);
    return out;
}

std::optional<StickyPlacement> VirtualList::placementOf(int index) const {
    auto it = m_placements.find(index);
    if (it == m_placements.end()) return std::nullopt;
    return it->second;
}

void VirtualList::setOffset(double offset) {
    const double max = maxScrollExtent();
    // Only a drag, and the spring back after it, may take a bouncing list past its ends.
    if (!(m_bouncing && (m_dragging || m_springing))) offset = std::clamp(offset, 0.0, max);
    // Layout runs even when the offset is unchanged, because callers come here after changing
    // counts or sizes. The signal follows it, so listeners find the rows already placed.
    const bool changed = offset != m_offset;
    m_offset = offset;
    layoutContent();
    if (changed) Q_EMIT scrolled(m_offset);
}

void VirtualList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_content->setGeometry(rect());
    // Heights are measured again if the width changed, and a taller viewport may lower the largest
    // offset, so the current one is clamped anew.
    setOffset(m_offset);
}

void VirtualList::buildAround() {
    ensureExtents();
    const int headers = headersExtent();
    const double keepFrom = m_offset - headers - kCacheExtent;
    const double keepTo = m_offset - headers + height() + kCacheExtent;
    // Rows whose slot lies wholly outside the kept band go; the band's rows are built.
    const auto first = int(std::upper_bound(m_tops.begin(), m_tops.end(), keepFrom) - m_tops.begin()) - 1;
    const auto last = int(std::lower_bound(m_tops.begin(), m_tops.end(), keepTo) - m_tops.begin());
    const int from = std::max(0, first);
    const int to = std::min(m_count, last);  // exclusive
    // The header that sticks at this offset, not the one that stuck before the move: that
    // one would stay built, far from view, until the next layout dropped it.
    const auto next = firstUnreachedSection(pinnedBottom());
    const std::optional<int> sticks =
        next != m_sections.begin() ? std::optional(*std::prev(next)) : std::nullopt;
    for (auto it = m_built.begin(); it != m_built.end();) {
        // The sticking section header stays while it sticks, far as its slot may be.
        const bool sticking = sticks && *sticks == it->first;
        const bool kept = m_keepAlive && m_keepAlive(it->first);
        // An entry whose widget was deleted elsewhere is erased too, which lets the loop below
        // build that row again.
        if (!it->second || ((it->first < from || it->first >= to) && !sticking && !kept)) {
            drop(it->second.data());
            it = m_built.erase(it);
        } else {
            ++it;
        }
    }
    if (!m_builder) return;
    for (int i = from; i < to; ++i) {
        if (m_built.count(i)) continue;
        QWidget* row = m_builder(i, m_content);
        // A builder may decline a row by returning null; it gets no entry and is asked for again
        // at the next layout.
        if (!row) continue;
        ++m_buildCount;
        row->setParent(m_content);
        watchDrag(row);
        m_built.emplace(i, row);
    }
}

// Finds the first section header still below the pinned edge; the one before it is the one that
// sticks. A header exactly at the edge counts as reached: with the edge at 50 and headers at 20,
// 50 and 300, the result is the one at 300.
std::vector<int>::const_iterator VirtualList::firstUnreachedSection(int pinned) const {
    ensureExtents();
    const int headers = headersExtent();
    return std::upper_bound(
        m_sections.cbegin(), m_sections.cend(), double(pinned),
        [&](double edge, int index) { return edge < headers + m_tops[size_t(index)] - m_offset; });
}

void VirtualList::layoutContent() {
    if (m_content->geometry() != rect()) m_content->setGeometry(rect());
    buildAround();
    const int w = width();
    const int headers = headersExtent();
    // All built rows first take their own slots and are shown. This also brings back a section
    // header that the sticky rule had hidden, once it no longer sticks.
    for (auto& [index, row] : m_built) {
        const double top = headers + m_tops[index] - m_offset;
        row->setGeometry(0, int(std::lround(top)), w, rowExtent(index));
        row->show();
    }

    // The sticking section header: the last one that reached the pinned headers.
    m_placements.clear();
    m_sticking.reset();
    const int pinned = pinnedBottom();
    const auto sectionTop = [&](int index) { return headers + m_tops[index] - m_offset; };
    const auto reached = firstUnreachedSection(pinned);
    if (reached != m_sections.begin()) {
        const int current = *std::prev(reached);
        StickyInput in{pinned, sectionTop(current), rowExtent(current), std::nullopt};
        if (reached != m_sections.end()) in.nextTop = sectionTop(*reached);
        const StickyPlacement placement = m_stickyRule(in);
        m_sticking = current;
        m_placements[current] = placement;
        // The sticking header is shown even when its own slot left the built band.
        if (!m_built.count(current) && m_builder) {
            if (QWidget* row = m_builder(current, m_content)) {
                ++m_buildCount;
                row->setParent(m_content);
                watchDrag(row);
                m_built.emplace(current, row);
            }
        }
        if (QWidget* row = builtRow(current)) {
            row->setGeometry(0, int(std::lround(placement.top)), w, rowExtent(current));
            row->setVisible(!placement.hidden);
            row->raise();
        }
    }

    // Headers go above the rows; pinned ones above everything scrolled beneath them.
    int natural = 0;
    // Repeats the walk of pinnedBottom(), and the two must agree or section headers would stick at
    // the wrong height. Two pinned headers of 50 and 30 at offset 200 land at 0 and 50.
    int pinnedAt = 0;
    for (auto& h : m_headers) {
        if (!h.widget) continue;
        int top = int(std::lround(natural - m_offset));
        if (h.pinned) {
            top = std::max(top, pinnedAt);
            pinnedAt = top + h.extent;
        }
        h.widget->setGeometry(0, top, w, h.extent);
        natural += h.extent;
        h.widget->raise();
    }
    // Reports come after the placing, as their listeners may change the list and start another
    // layout.
    reportSticky();
    reportVisible();
}

void VirtualList::reportSticky() {
    if (!m_stickyReport) return;
    // Collected first: a report may change the list (a row's height) and lay it out again.
    std::vector<std::tuple<int, bool, double>> changes;
    for (int index : m_sections) {
        // The start is measured in the content, so plain scrolling does not alter it. When the
        // sticking header changes, the old one is reported as false and the new one as true.
        const std::pair<bool, double> now{m_sticking && *m_sticking == index, rowTop(index)};
        auto it = m_reported.find(index);
        if (it != m_reported.end() && it->second == now) continue;
        m_reported[index] = now;
        changes.emplace_back(index, now.first, now.second);
    }
    // A copy, so that a listener replacing the report does not destroy the function being run.
    const auto report = m_stickyReport;
    for (const auto& [index, pinned, start] : changes) report(index, pinned, start);
}

// Qt delivers mouse events to the innermost widget, so the filter has to sit on the descendants
// too. Installing it again on the same widget does not make it run twice.
void VirtualList::watchDrag(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

void VirtualList::wheelEvent(QWheelEvent* event) {
    // A touchpad pan announces itself before it moves anything.
    if (event->phase() == Qt::ScrollBegin) Q_EMIT userScrolled();
    const QPoint pixels = event->pixelDelta();
    // Exact pixels are preferred where the device gives them; otherwise a half notch of 60 units
    // moves 50 pixels. A positive value moves towards the start of the list.
    const double dy = pixels.isNull() ? event->angleDelta().y() / 120.0 * kWheelStep : pixels.y();
    if (dy == 0) return;
    userStep(dy);
    event->accept();
}

void VirtualList::keyPressEvent(QKeyEvent* event) {
    // A page leaves out the part under pinned headers, so rows there are not skipped: 600 high
    // with 50 pinned moves 550.
    const double page = std::max(1, height() - pinnedBottom());
    switch (event->key()) {
        case Qt::Key_Up:
            userStep(kWheelStep / 2);
            break;
        case Qt::Key_Down:
            userStep(-kWheelStep / 2);
            break;
        case Qt::Key_PageUp:
            userStep(page);
            break;
        case Qt::Key_PageDown:
            userStep(-page);
            break;
        case Qt::Key_Home:
            userStep(m_offset);
            break;
        case Qt::Key_End:
            // userStep() subtracts its argument from the offset, so this lands exactly on the
            // largest offset.
            userStep(m_offset - maxScrollExtent());
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void VirtualList::userStep(double dy) {
    // A running scroll would pull the list back at its next frame. Ending the spring also makes
    // setOffset() clamp a list that stood past its end. userScrolled goes out even when an end
    // kept the offset from moving.
    m_scroll.stop();
    m_springing = false;
    m_userStep = true;
    setOffset(m_offset - dy);
    m_userStep = false;
    Q_EMIT userScrolled();
}

bool VirtualList::dragPress(const QPointF& global) {
    m_pressed = true;
    m_dragging = false;
    // Global coordinates, since a row moves under the pointer during the drag and its local ones
    // would shift with it.
    m_pressGlobal = global;
    m_pressOffset = m_offset;
    return false;
}

bool VirtualList::dragMove(const QPointF& global) {
    if (!m_pressed) return false;
    const double dy = global.y() - m_pressGlobal.y();
    if (!m_dragging) {
        if (std::abs(dy) < QApplication::startDragDistance()) return false;
        m_dragging = true;
        m_scroll.stop();
        m_springing = false;
        // The drag is measured anew from where it was recognised, so the list does not jump by the
        // threshold. With a threshold of 10, a press at 300 moved to 289 starts the drag without
        // scrolling; reaching 279 then scrolls by 10.
        m_pressGlobal = global;
        m_pressOffset = m_offset;
        Q_EMIT userScrolled();
        return true;
    }
    double target = m_pressOffset - dy;
    const double max = maxScrollExtent();
    if (m_bouncing) {
        // A target of -40 becomes -20, and 1060 with a maximum of 1000 becomes 1030. Without
        // bouncing, setOffset() stops at the end.
        if (target < 0) target *= kOverscrollResistance;
        if (target > max) target = max + (target - max) * kOverscrollResistance;
    }
    setOffset(target);
    return true;
}

bool VirtualList::dragRelease() {
    const bool wasDragging = m_dragging;
    m_pressed = false;
    m_dragging = false;
    if (wasDragging) settleOverscroll();
    return wasDragging;
}

void VirtualList::settleOverscroll() {
    const double target = std::clamp(m_offset, 0.0, maxScrollExtent());
    if (target == m_offset) return;
    // Set before the scroll starts, because its first report passes through setOffset(), which
    // would otherwise clamp the list to the end at once instead of letting it glide.
    m_springing = true;
    startScroll(target, kSpringBackMs);
}

// Handles presses on bare areas and those a row ignored, which Qt passes up after the filter has
// seen them. Recording the same point again changes nothing.
void VirtualList::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragPress(event->globalPosition());
}

void VirtualList::mouseMoveEvent(QMouseEvent* event) {
    dragMove(event->globalPosition());
}

void VirtualList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragRelease();
}

bool VirtualList::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) dragPress(e->globalPosition());
            return false;
        }
        case QEvent::MouseMove:
            // Once it is a drag, the row under the pointer hears nothing more of it.
            return dragMove(static_cast<QMouseEvent*>(event)->globalPosition());
        case QEvent::MouseButtonRelease:
            // A drag's release is no click on the row it ends on.
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && dragRelease();
        case QEvent::ChildAdded: {
            auto* child = static_cast<QChildEvent*>(event)->child();
            // Widgets added to a row later are watched as well, and their own children announce
            // themselves the same way.
            if (child->isWidgetType() && watched != m_content) watchDrag(static_cast<QWidget*>(child));
            return false;
        }
        default:
            return QWidget::eventFilter(watched, event);
    }
}

}  // namespace toolkit
