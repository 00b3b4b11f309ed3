#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

#include "pelk_video_paly/store/app_state.h"
#include "toolkit/store/store_connector.h"
#include "toolkit/ui/tab_controller.h"

namespace toolkit {
class TabBar;

class TabPages;
}  // namespace toolkit

namespace pelk {

// The side panel's main column: the tabs of the features the video offers (its series
// or folder list, the AI summary, the AI courseware) over their pages, and the note
// entry at the right of the tab row. The store decides the selected tab: every change
// of the offered or current tabs gives the bar a new controller starting there. A
// switch by the user opens the feature's tab through its own thunk and reports it.
// The pages live while the panel is shown and their tab offered.
class VideoMainPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 354;
    static constexpr int kTopGap = 12;
    static constexpr int kTabRowHeight = 40;
    static constexpr int kTabWidth = 80;
    static constexpr int kNoteRightMargin = 18;
    static constexpr int kNoteBox = 20;
    static constexpr double kPagesGap = 8.3;

    struct VM {
        bool summaryOffered = false;
        bool summaryCurrent = false;
        bool courseOffered = false;
        bool courseCurrent = false;
        bool seriesOffered = false;
        bool seriesCurrent = false;
        bool noteChecked = false;
        bool noteActive = false;

        bool noteEnable() const { return noteChecked && !noteActive; }
        // Offered tabs, left to right.
        std::vector<PanelState> tabs() const;
        // The first current tab, else the first.
        int initIndex() const;
        bool operator==(const VM&) const = default;
    };
    static VM viewModelOf(const AppState& state);
    static QString tabName(PanelState tab);

    explicit VideoMainPanel(QWidget* parent = nullptr);

    const VM& viewModel() const { return m_vm.viewModel(); }
    const std::vector<PanelState>& tabs() const { return m_tabs; }
    toolkit::TabBar* tabBar() const { return m_tabBar; }
    toolkit::TabController* tabController() const { return m_controller; }
    // The tab's page while it is built, else null.
    QWidget* page(PanelState tab) const;
    // The note entry while it shows, else null (its place is an empty box then).
    QWidget* noteEntry() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(const VM& vm);
    void dropPages();
    void releaseController();
    void relayout();
    void onTabSwitched(toolkit::TabController* controller);

    toolkit::TabBar* m_tabBar;
    toolkit::TabPages* m_pages;
    QWidget* m_noteBox;
    QPointer<QWidget> m_noteEntry;
    QPointer<toolkit::TabController> m_controller;
    std::vector<PanelState> m_tabs;
    std::map<PanelState, QPointer<QWidget>> m_pageViews;
    toolkit::StoreConnector<VM> m_vm{this};
};

}  // namespace pelk
