#include "toolkit/ui/single_child_host.h"

namespace toolkit {

SingleChildHost::SingleChildHost(QWidget* parent) : QWidget(parent) {}

void SingleChildHost::setChild(QWidget* child) {
    if (child == m_child) return;
    delete m_child;
    m_child = child;
    if (!child) return;
    child->setParent(this);
    child->setGeometry(rect());
    child->show();
    // A parent that lays this view out by its hint asks again.
    updateGeometry();
}

void SingleChildHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_child) m_child->setGeometry(rect());
}

}  // namespace toolkit
