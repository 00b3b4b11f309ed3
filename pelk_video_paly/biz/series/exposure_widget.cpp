#include "pelk_video_paly/biz/series/exposure_widget.h"

#include <QEvent>

namespace pelk {

ExposureWidget::ExposureWidget(std::function<void()> onExposure, QWidget* child, QWidget* parent)
    : QWidget(parent), m_onExposure(std::move(onExposure)) {
    setChild(child);
}

void ExposureWidget::setChild(QWidget* child) {
    if (child == m_child) return;
    delete m_child;
    m_child = child;
    if (!child) return;
    child->setParent(this);
    child->setGeometry(rect());
    child->show();
    updateGeometry();
}

bool ExposureWidget::event(QEvent* event) {
    // Qt sends "show to parent" when this widget itself becomes shown; a window shown
    // again only shows it again as part of the window.
    if (event->type() == QEvent::ShowToParent && m_onExposure) m_onExposure();
    return QWidget::event(event);
}

void ExposureWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_child) m_child->setGeometry(rect());
}

}  // namespace pelk
