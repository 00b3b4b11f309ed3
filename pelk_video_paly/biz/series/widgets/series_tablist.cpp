/*
 * Decides from the row under the pointer which of the three columns close, open and fill.
 * hoverRow() closes the deeper columns, then shows the children the tab already has or fetches
 * them through loadChildren(). Both ways end in setColumn(), which replaces one column and places
 * them all again. Columns are counted from 1 and laid out from the right edge leftward. m_mouseY
 * has to be set before setColumn(), which works out a column's top from it once.
 */
#include "pelk_video_paly/biz/series/widgets/series_tablist.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <algorithm>

#include "pelk_video_paly/biz/series/model/series_tools.h"
#include "pelk_video_paly/biz/series/store/series_stat.h"
#include "pelk_video_paly/biz/series/widgets/series_tab_column.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/utils/text_fit.h"
#include "toolkit/ui/virtual_list.h"

namespace pelk {

namespace {
// The name's padding, the playing mark's room and the arrow's, around the name's width.
constexpr int kTabWidthFixed = 40 + 22 + 20;

// Compares addresses, so a chain must hold the very objects the columns show; isHighlighted()
// compares ids instead.
bool chainHolds(const SeriesTablist::TabChain& chain, const SeriesTabPtr& tab) {
    return std::any_of(chain.begin(), chain.end(), [&](const auto& t) { return t.get() == tab.get(); });
}

// A text 100.2 px wide gives 82 + 101 = 183; one of 130 px gives 212, which tabMaxWidth() cuts to
// 202.
int tabWidth(const CloudVideoSeriesTab& tab) {
    return kTabWidthFixed +
           int(std::ceil(getTextWidth(toWrapLineString(QString::fromStdString(tab.name)), 12, 400).width));
}
}  // namespace

// Static, because the list can be deleted while the coroutine waits; the QPointer then turns null
// and the children are dropped.
toolkit::Task<void> SeriesTablist::loadChildren(
    SeriesTablist* owner, SeriesTabPtr tab, int column,
    std::function<toolkit::Task<void>(SeriesTabPtr, ColumnHolder)> onHover) {
    // Guards and callbacks are made here, never passed in as temporaries: g++ 12 may
    // destroy such a coroutine argument twice.
    QPointer<SeriesTablist> list(owner);
    ColumnHolder holder = [list, column, tab](std::vector<SeriesTabPtr> tabs) {
        // Children of a tab no longer hovered stay out of the list.
        if (list && list->m_hovered == tab) list->setColumn(column, std::move(tabs));
    };
    co_await onHover(tab, holder);
    tab->isLoadingValue.setValue(false);
}

SeriesTablist::SeriesTablist(Inputs inputs, QWidget* parent) : QWidget(parent), m_in(std::move(inputs)) {
    setMouseTracking(true);
    if (m_in.anchor) {
        const QPoint at = m_in.anchor->mapTo(m_in.anchor->window(), QPoint(0, 0));
        // The first column opens level with the entry.
        m_mouseY = at.y() + 12;
    }
    setColumn(1, m_in.tabs);
    videoStat().report(SeriesStat::tabPanelExpo(), toolkit::Json{{"tab_level_num", m_in.tabLevelNum}});
}

SeriesTablist::~SeriesTablist() = default;

int SeriesTablist::tabMaxWidth(const std::vector<SeriesTabPtr>& tabs) {
    // There is no name to measure, and max_element() would return end().
    if (tabs.empty()) return kMaxWidth;
    // The tab whose name has the most characters sets the width.
    const auto longest = std::max_element(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) {
        return QString::fromStdString(a->name).size() < QString::fromStdString(b->name).size();
    });
    return std::min(kMaxWidth, tabWidth(**longest));
}

int SeriesTablist::columnHeight(int tabs) {
    return std::min(kRowHeight * tabs + 20, kMaxHeight);
}

const std::vector<SeriesTabPtr>& SeriesTablist::columnTabs(int k) const {
    return m_tabs.at(size_t(k - 1));
}

SeriesTabColumn* SeriesTablist::column(int k) const {
    return m_columns.at(size_t(k - 1)).data();
}

QRect SeriesTablist::columnGeometry(int k) const {
    const auto* c = column(k);
    return c ? c->geometry() : QRect();
}

bool SeriesTablist::isPlayingChain(const SeriesTabPtr& tab) const {
    return chainHolds(m_in.playingChain, tab);
}
bool SeriesTablist::inSelectedChain(const SeriesTabPtr& tab) const {
    return chainHolds(m_in.selectedChain, tab);
}
// A tab counts as touched from its first hover until the list goes; the stored pointers are
// compared, not followed.
bool SeriesTablist::isUntouched(const SeriesTabPtr& tab) const {
    return std::find(m_touched.begin(), m_touched.end(), tab.get()) == m_touched.end();
}

bool SeriesTablist::isHighlighted(const SeriesTabPtr& tab) const {
    if (m_hovered) {
        for (const auto& t : m_hovered->parentTabChain()) {
            if (t->tabId == tab->tabId) return true;
        }
    }
    // A selected tab loses this highlight once the pointer has entered it; from then on it lights
    // up through the hovered tab's chain.
    return isUntouched(tab) && tab->selected;
}

void SeriesTablist::setColumn(int k, std::vector<SeriesTabPtr> tabs) {
    auto& slot = m_columns.at(size_t(k - 1));
    // The pointer may be over the column that goes (hovering a parent tab closes it):
    // it leaves the screen now and is deleted once Qt is done with the event.
    if (slot) {
        slot->hide();
        slot->deleteLater();
    }
    // deleteLater() leaves the QPointer set until the widget is really deleted, so column() would
    // still return the old one.
    slot = nullptr;
    m_tabs.at(size_t(k - 1)) = std::move(tabs);
    if (!m_tabs.at(size_t(k - 1)).empty()) {
        // A column stays where it opened, whatever the pointer does later.
        const int windowHeight = window() && window() != this ? window()->height() : height();
        const int h = columnHeight(int(m_tabs.at(size_t(k - 1)).size()));
        int top = kListTop + m_mouseY;
        // In a 700 px window five tabs need 200 px. With m_mouseY at 300 they fit and the top is
        // 310; at 520 just 150 px are left, so the top becomes 470.
        if (h > windowHeight - m_mouseY - kBottomMargin) top = windowHeight - kBottomMargin - h;
        m_columnTops.at(size_t(k - 1)) = top;
        slot = new SeriesTabColumn(m_tabs.at(size_t(k - 1)), this, this);
        slot->show();
    }
    placeColumns();
}

void SeriesTablist::clearFrom(int k) {
    for (int i = k; i <= 3; ++i) {
        if (!m_tabs.at(size_t(i - 1)).empty() || column(i)) setColumn(i, {});
    }
}

// Widths of 150 and 120 give margins of 15, then 15 + 150 - 5 = 160, then 160 + 120 - 5 = 275.
int SeriesTablist::marginRight(int k) const {
    if (k == 1) return kFirstColumnRight;
    const auto* previous = column(k - 1);
    const int previousWidth = previous ? previous->width() : tabMaxWidth(columnTabs(k - 1));
    return marginRight(k - 1) + previousWidth - kOverlap;
}

void SeriesTablist::placeColumns() {
    const int areaWidth = width();
    // Goes from column 1 up, as marginRight() reads the widths just set on the earlier columns.
    for (int k = 1; k <= 3; ++k) {
        auto* c = column(k);
        if (!c) continue;
        const int h = columnHeight(int(columnTabs(k).size()));
        const int w = tabMaxWidth(columnTabs(k));
        c->setGeometry(areaWidth - marginRight(k) - w, m_columnTops.at(size_t(k - 1)), w, h);
        c->raise();
    }
}

void SeriesTablist::hoverRow(const SeriesTabPtr& tab, QWidget* row) {
    if (isUntouched(tab)) m_touched.push_back(tab.get());
    m_hovered = tab;
    // The column that shows the tab decides its level; the tab's own level is the fallback.
    const int level = [&] {
        for (int k = 1; k <= 3; ++k) {
            const auto& tabs = columnTabs(k);
            if (std::find(tabs.begin(), tabs.end(), tab) != tabs.end()) return k;
        }
        return int(tab->level.value_or(1));
    }();
    for (int k = 1; k <= 3; ++k) {
        if (auto* c = column(k)) c->refreshRows();
    }
    if (level >= 3) return;
    const int next = level + 1;
    // Runs for a tab without children too, so those of the tab hovered before it go away.
    clearFrom(next);
    if (!tab->hasSubTabs) return;
    // The 10 matches kListTop, which setColumn() adds again: a row at y 240 gives 230, and the new
    // column opens level with it at 240 if it fits.
    m_mouseY = row->mapTo(window(), QPoint(0, 0)).y() - 10;
    if (!tab->subTabs.empty()) {
        setColumn(next, tab->subTabs);
        return;
    }
    if (!m_in.onHover) return;
    toolkit::detach(loadChildren(this, tab, next, m_in.onHover));
}

void SeriesTablist::tapRow(const SeriesTabPtr& tab) {
    if (m_in.onTap) m_in.onTap(tab);
}

void SeriesTablist::mousePressEvent(QMouseEvent* event) {
    // A press here missed every row: beside the columns it closes the list.
    if (event->position().y() >= kListTop && m_in.onDismiss) m_in.onDismiss();
}

void SeriesTablist::enterEvent(QEnterEvent* event) {
    m_mouseY = int(event->position().y());
}

void SeriesTablist::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeColumns();
}

}  // namespace pelk
