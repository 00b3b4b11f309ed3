/*
 * Creates and destroys the courseware panel as the store's panel state moves to and away from the
 * courseware tab. The host itself stays and passes its size on to the panel while there is one.
 */
#include "pelk_video_paly/biz/courseware/widget/course_tab_host.h"

#include "pelk_video_paly/biz/courseware/widget/courseware_panel.h"
#include "pelk_video_paly/store/app_store.h"

namespace pelk {

CourseTabHost::CourseTabHost(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CoursewarePanel"));
    m_current.connect(
        store(), [](const AppState& state) { return state.window.panelState == PanelState::course; },
        [this](const bool& current) { setCurrent(current); });
}

CoursewarePanel* CourseTabHost::panel() const {
    return m_panel.data();
}

void CourseTabHost::setCurrent(bool current) {
    if (current && !m_panel) {
        m_panel = new CoursewarePanel(this);
        // resizeEvent reaches only an existing panel, so a new one needs its size here.
        m_panel->setGeometry(rect());
        m_panel->show();
    } else if (!current && m_panel) {
        // Deleting the panel clears the QPointer, which lets the next opening create a new one.
        delete m_panel.data();
    }
}

void CourseTabHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_panel) m_panel->setGeometry(rect());
}

}  // namespace pelk
