#include "pelk_video_paly/biz/series/exposure_widget.h"

#include <QEvent>

namespace pelk {

ExposureWidget::ExposureWidget(std::function<void()> onExposure, QWidget* child, QWidget* parent)
    : SingleChildHost(parent), m_onExposure(std::move(onExposure)) {
    setChild(child);
}

bool ExposureWidget::event(QEvent* event) {
    // Qt sends "show to parent" when this widget itself becomes shown; a window shown
    // again only shows it again as part of the window.
    if (event->type() == QEvent::ShowToParent && m_onExposure) m_onExposure();
    return SingleChildHost::event(event);
}

}  // namespace pelk
