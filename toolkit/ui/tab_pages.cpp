/*
 * Places pages side by side and slides them as the controller's position changes. Drags and
 * sideways scrolls never move a page directly: they call dragTo or settle, and the controller's
 * signal comes back to relayout. A drag is followed from press to release, while scroll amounts
 * add up until they are enough for one step.
 */
#include "toolkit/ui/tab_pages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "toolkit/ui/tab_controller.h"

namespace toolkit {

TabPages::TabPages(QWidget* parent) : QWidget(parent) {}

void TabPages::setPages(std::vector<QWidget*> pages, TabController* controller) {
    // Pages left out of the new set are hidden but remain children of this view if they were
    // before.
    for (const auto& page : m_pages) {
        if (page && std::find(pages.begin(), pages.end(), page.data()) == pages.end()) page->hide();
    }
    m_pages.assign(pages.begin(), pages.end());
    for (QWidget* page : pages) {
        if (page->parentWidget() != this) page->setParent(this);
    }
    disconnect(m_positionConnection);
    m_controller = controller;
    if (controller)
        m_positionConnection =
            connect(controller, &TabController::positionChanged, this, &TabPages::relayout);
    // A gesture begun on the old pages must not steer the new ones.
    m_pressAt.reset();
    m_dragging = false;
    m_wheel = 0;
    relayout();
}

// With a width of 400 and position 1.25, page 1 sits at -100 and page 2 at 300, while page 0 would
// be at -500 and is hidden.
void TabPages::relayout() {
    const double position = m_controller ? m_controller->position() : 0.0;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        QWidget* page = m_pages[i];
        if (!page) continue;
        const double offset = (static_cast<double>(i) - position) * width();
        const int x = static_cast<int>(std::lround(offset));
        page->setGeometry(x, 0, width(), height());
        // Only what can be seen is shown: a page out of view costs no paint.
        page->setVisible(std::abs(offset) < width());
    }
}

void TabPages::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Needs a controller. The result may be -1 or one past the last page, which settle clamps. At a
// width of 500, dragging 100 pixels to the left is enough for the next page.
int TabPages::swipeTarget(double dx) const {
    const int index = m_controller->index();
    if (dx <= -kSwitchShare * width()) return index + 1;
    if (dx >= kSwitchShare * width()) return index - 1;
    return index;
}

void TabPages::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_controller || m_controller->length() < 2) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressAt = event->position();
    m_dragging = false;
    event->accept();
}

void TabPages::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressAt || !m_controller) return QWidget::mouseMoveEvent(event);
    const QPointF delta = event->position() - *m_pressAt;
    if (!m_dragging) {
        // A mostly vertical move is the page's own (a list scrolls), not a swipe.
        if (std::abs(delta.x()) < QApplication::startDragDistance() ||
            std::abs(delta.x()) < std::abs(delta.y()))
            return;
        m_dragging = true;
    }
    // The index stays put during the drag, so it serves as the fixed origin: from page 1, 100
    // pixels to the left at a width of 400 gives 1.25.
    if (width() > 0) m_controller->dragTo(m_controller->index() - delta.x() / width());
    event->accept();
}

void TabPages::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressAt || !m_controller) return QWidget::mouseReleaseEvent(event);
    const double dx = event->position().x() - m_pressAt->x();
    m_pressAt.reset();
    if (m_dragging) m_controller->settle(swipeTarget(dx));
    m_dragging = false;
    event->accept();
}

void TabPages::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (!m_controller || std::abs(delta.x()) <= std::abs(delta.y())) return QWidget::wheelEvent(event);
    event->accept();
    // The index changes only when a settle arrives, so scrolling on during the move would just
    // start it again towards the same page.
    if (m_controller->isMoving() || m_controller->indexIsChanging()) return;
    m_wheel += delta.x();
    if (std::abs(m_wheel) < kWheelStep) return;
    // Content moves with the fingers: scrolling towards the left shows the next page.
    const int step = m_wheel < 0 ? 1 : -1;
    m_wheel = 0;
    m_controller->settle(m_controller->index() + step);
}

}  // namespace toolkit
