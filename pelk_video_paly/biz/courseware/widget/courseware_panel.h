#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "pelk_video_paly/biz/courseware/course_panel_state.h"
#include "pelk_video_paly/store/app_state.h"
#include "toolkit/store/store_connector.h"

namespace pelk {

// The courseware tab's page: one view per panel state of the courseware (loading, the
// offer, the pay guide, generating, the errors, the pages), and the exposure of each
// state it turns to. It lives while the tab shows; the courseware's state outlives it.
class CoursewarePanel : public QWidget {
    Q_OBJECT
public:
    struct VM {
        CoursePanelState panelState = CoursePanelState::init;
        std::optional<std::string> errorTips;
        std::string taskMsg;
        bool needGrant = true;
        bool isSvip = false;
        bool isSvipPlus = false;
        std::int64_t rightCount = 0;

        bool operator==(const VM&) const = default;
    };
    static VM viewModelOf(const AppState& state);

    explicit CoursewarePanel(QWidget* parent = nullptr);

    CoursePanelState shownState() const { return m_shown; }
    // The view of the state shown.
    QWidget* view() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(const VM& vm);
    void report(CoursePanelState state);
    QWidget* viewFor(const VM& vm);

    CoursePanelState m_lastReported = CoursePanelState::init;
    CoursePanelState m_shown = CoursePanelState::init;
    std::optional<VM> m_built;
    QPointer<QWidget> m_view;
    toolkit::StoreConnector<VM> m_vm{this};
};

}  // namespace pelk
