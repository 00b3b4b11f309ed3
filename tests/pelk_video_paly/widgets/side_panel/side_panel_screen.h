#pragma once

#include <QTest>
#include <string>
#include <vector>

#include "pelk_video_paly/widgets/video_paly/side_panel/center_control.h"
#include "pelk_video_paly/widgets/video_paly/side_panel/video_main_panel.h"
#include "pelk_video_paly/widgets/video_paly/side_panel_container.h"
#include "tests/pelk_video_paly/widgets/toolbar/toolbar_screen.h"
#include "toolkit/ui/tab_bar.h"
#include "toolkit/ui/tab_controller.h"

namespace testenv {

// The video window of a cloud video with its side panel and collapse handle.
class SidePanelScreen : public ToolbarScreen {
public:
    pelk::CenterControl* handle() const { return video->centerControl(); }
    pelk::VideoMainPanel* mainPanel() const { return video->sidePanel()->mainPanel(); }
    toolkit::TabBar* tabBar() const { return mainPanel()->tabBar(); }
    QStringList tabLabels() const { return tabBar()->labels(); }
    int selectedTab() const { return mainPanel()->tabController()->index(); }
    pelk::WindowState windowState() const { return pelk::store().state().window; }

    // Makes the playing video a share preview, and the views read the store again.
    void markSharePreview() {
        pelk::videoManager().mediaSource().isSharePreview = true;
        touchStore();
    }
    // A store change that changes nothing the views show.
    static void touchStore() {
        const bool hoverOff = pelk::store().state().video.hoverOff;
        pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = !hoverOff});
        pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = hoverOff});
        settle();
    }

    // A real click where the window routes it, then the store's work and a tap's wait.
    void clickOn(QWidget* widget, QPoint local) {
        clickAt(inWindow(widget, local));
        settleWork();
    }
    void clickHandle() { clickOn(handle(), handle()->rect().center()); }
    void clickTab(int index) { clickOn(tabBar(), tabBar()->tabRect(index).center()); }
    // Lets a switch's move end and the thunks it started run.
    void settleWork() {
        clock().advance(QApplication::doubleClickInterval());
        clock().advance(toolkit::TabController::kSwitchMs + 20);
        env.settleEngine();
        settle();
    }

    std::vector<toolkit::Json> sentData(const std::string& kind, const std::string& name) {
        std::vector<toolkit::Json> found;
        for (const auto& r : env.shell.requests(kind))
            if (r["data"].value("arg1", "") == name) found.push_back(r["data"]["data"]);
        return found;
    }
    std::vector<toolkit::Json> clicks(const std::string& name) { return sentData("fact.click", name); }
    std::vector<toolkit::Json> exposures(const std::string& name) { return sentData("fact.exposure", name); }
    std::vector<toolkit::Json> events(const std::string& name) { return sentData("fact.event", name); }
};

}  // namespace testenv
