/*
 * Keeps a vertical list of fixed-height rows and animates its scroll bar to bring a chosen row to
 * the top. A controller passes an index to the list it is bound to, and the list finds the row
 * through the item's `globalKey`, which holds a row only if one was attached while the rows were
 * built. One tween drives the scrolling between two stored offsets.
 */
#include "pelk_video_paly/component/scroll_to_index.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include "toolkit/ui/ui_log.h"

namespace pelk {

void ScrollToIndexController::to(int index) {
    if (m_view) m_view->scrollToIndex(index);
}

ScrollToIndex::ScrollToIndex(std::vector<std::shared_ptr<ScrollToIndexBaseObject>> items,
                             ItemBuilder itemBuilder, ScrollToIndexController* controller, QWidget* parent)
    : QScrollArea(parent), m_itemBuilder(std::move(itemBuilder)) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll.onValue(
        [this](double t) { verticalScrollBar()->setValue(m_from + qRound((m_to - m_from) * t)); });
    rebuild(std::move(items), controller);
}

void ScrollToIndex::rebuild(std::vector<std::shared_ptr<ScrollToIndexBaseObject>> items,
                            ScrollToIndexController* controller) {
    m_items = std::move(items);
    if (controller != m_controller) {
        m_controller = controller;
        if (controller) controller->m_view = this;
    }
    buildRows();
}

void ScrollToIndex::buildRows() {
    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        QWidget* row = m_itemBuilder(i);
        row->setFixedHeight(kRowHeight);
        layout->addWidget(row);
    }
    layout->addStretch();
    // setWidget() deletes the previous list with its rows, so a key that was not attached again to
    // a new row reads null.
    setWidget(list);
}

void ScrollToIndex::scrollToIndex(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size())) return;
    QWidget* row = m_items[static_cast<std::size_t>(index)]->globalKey->row();
    if (!row) {
        qCInfo(lcUi, "ScrollToIndex: put the item's globalKey on the outermost view of its row");
        return;
    }
    // The row's place in the list is its place in the viewport plus the offset.
    const int top = row->mapTo(viewport(), QPoint(0, 0)).y() + verticalScrollBar()->value();
    m_from = verticalScrollBar()->value();
    // Rows near the end cannot reach the top: 20 rows make 960 px, so in a 300 px viewport the
    // maximum is 660 and row 18, at 864, stops there.
    m_to = std::clamp(top, 0, verticalScrollBar()->maximum());
    // Both ends are set before the tween restarts, since its callback reads them.
    m_scroll.jumpTo(0.0);
    m_scroll.forward();
}

}  // namespace pelk
