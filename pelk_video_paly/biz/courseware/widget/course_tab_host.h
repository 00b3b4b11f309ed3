#pragma once

#include <QPointer>
#include <QWidget>

#include "pelk_video_paly/store/app_state.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

class CoursewarePanel;

// The courseware tab's place in the side panel: it holds a `CoursewarePanel` while the
// window's current tab is the courseware's, and none otherwise, so that the panel is
// made (and reports itself) each time the tab is opened.
class CourseTabHost : public QWidget {
    Q_OBJECT
public:
    explicit CourseTabHost(QWidget* parent = nullptr);

    CoursewarePanel* panel() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setCurrent(bool current);

    QPointer<CoursewarePanel> m_panel;
    toolkit::StoreConnector<bool> m_current{this};
};

}  // namespace pelk
