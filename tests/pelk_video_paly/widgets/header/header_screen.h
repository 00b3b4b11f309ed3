#pragma once

#include <QTest>
#include <string>

#include "pelk_video_paly/component/icon_button.h"
#include "pelk_video_paly/widgets/video_paly/header/header.h"
#include "tests/pelk_video_paly/widgets/toolbar/toolbar_screen.h"
#include "toolkit/ui/modal_layer.h"
#include "vell_video_plugin/component/player/zenta_player.h"

namespace testenv {

// The video window of a cloud video, playing, with its title bar.
class HeaderScreen : public ToolbarScreen {
public:
    pelk::Header* header() const { return video->header(); }
    pelk::IconButton* button(pelk::Header::Button which) const { return header()->button(which); }
    // Shown with the header, as the row has built it.
    bool has(pelk::Header::Button which) const {
        auto* b = button(which);
        return b && !b->isHidden();
    }
    void tap(QWidget* target) {
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        settle();
    }
    void tap(pelk::Header::Button which) { tap(button(which)); }
    // Whether the video under the layers takes a click at `at`.
    bool videoTakes(QPoint at) const {
        QWidget* hit = video->childAt(at);
        QWidget* player = video->playerView();
        return hit && (hit == player || player->isAncestorOf(hit));
    }
    // The modal on top of the window, or null.
    toolkit::ModalRoute* topModal() const { return toolkit::ModalLayer::of(video.get()).top(); }
    // The main-window requests by name.
    std::vector<toolkit::Json> mainWindowRequests(const std::string& name) {
        std::vector<toolkit::Json> found;
        for (const auto& r : env.shell.requests("sys.evokeMainWindow"))
            if (r["data"].value("name", "") == name) found.push_back(r["data"]);
        return found;
    }
};

}  // namespace testenv
