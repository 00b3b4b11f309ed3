/*
 * Picks a widget by the entry's kind, after a dynamic cast checks that its controller is a
 * BarrageController. The widget receives a shared pointer to that same controller, not a copy.
 */
#include "vell_video_plugin/component/barrage/barrage_widgets.h"

#include "vell_video_plugin/component/barrage/barrage_page.h"

namespace vell {

QWidget* buildExtendWidget(const PlayerExtendWidget& entry, QWidget* parent) {
    auto controller = std::dynamic_pointer_cast<BarrageController>(entry.controller);
    if (!controller) return nullptr;
    if (entry.kind == "InnerBarrageWidget") return new InnerBarrageWidget(std::move(controller), parent);
    if (entry.kind == "BarrageSettingPanel") return new BarrageSettingPanel(std::move(controller), parent);
    return nullptr;
}

}  // namespace vell
