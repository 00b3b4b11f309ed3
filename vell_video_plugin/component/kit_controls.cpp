/*
 * Ties the string ids of the player chrome to functions that create the matching views. A single
 * table serves both entry points: kitControlFactory looks up one id, and registerKitControls
 * passes every entry to registerZentaWidget. A view added to the table is therefore available
 * through both.
 */
#include "vell_video_plugin/component/kit_controls.h"

#include <map>

#include "vell_video_plugin/component/bars/custom_timer.h"
#include "vell_video_plugin/component/bars/vell_center_widget.h"
#include "vell_video_plugin/component/bars/vell_extend_widgets.h"
#include "vell_video_plugin/component/bars/vell_full_bottom_bar.h"
#include "vell_video_plugin/component/bars/vell_mask_widgets.h"
#include "vell_video_plugin/component/bars/vell_mini_bottom_bar.h"
#include "vell_video_plugin/component/bars/vell_top_bars.h"
#include "vell_video_plugin/component/foundation/zenta_player_widget_config.h"
#include "vell_video_plugin/component/gesture/zenta_gesture_widget.h"
#include "vell_video_plugin/component/more/vell_more_widget.h"
#include "vell_video_plugin/component/overlays/vell_brightness_widget.h"
#include "vell_video_plugin/component/overlays/vell_error_widget.h"
#include "vell_video_plugin/component/overlays/vell_loading_widgets.h"
#include "vell_video_plugin/component/overlays/vell_mini_tool_panel_widget.h"
#include "vell_video_plugin/component/overlays/zenta_lock_widget.h"
#include "vell_video_plugin/component/overlays/zenta_net_widget.h"

namespace vell {

namespace {

// Wraps a constructor in a plain function so that all views fit one pointer type. View must derive
// from ZentaBaseWidget and be constructible without arguments. Each call makes a new object and
// nothing here keeps it, so the caller has to take it over.
template <class View>
ZentaBaseWidget* make() {
    return new View();
}

const std::map<std::string, ZentaBaseWidget* (*)()>& controls() {
    // Built on the first call, so it does not depend on the initialisation order of other globals.
    // Ids must be unique: std::map keeps the first of two equal keys and drops the other silently.
    static const std::map<std::string, ZentaBaseWidget* (*)()> table{
        {"widgetMiniBottomBar", make<VELLMiniBottomBar>},
        {"widgetTopBar", make<VELLMiniTopBar>},
        {"widgetToolPanelWidget", make<VELLMiniToolPanelWidget>},
        {"widgetCenter", make<VELLCenterWidget>},
        {"widgetTopExtend", make<VELLTopExtendWidget>},
        {"widgetFullTopBar", make<VELLFullTopBar>},
        {"widgetFullBottomBar", make<VELLFullBottomBar>},
        {"widgetTopMask", make<VELLTopMaskWidget>},
        {"widgetBottomMask", make<VELLBottomMaskWidget>},
        {"widgetBottomExtend", make<VELLBottomExtendWidget>},
        {"widgetBrightness", make<VELLBrightnessWidget>},
        {"widgetLock", make<ZentaLockWidget>},
        {"widgetUnLock", make<ZentaUnLockWidget>},
        {"widgetControlLock", make<ZentaLockControlWidget>},
        {"widgetLoading", make<VELLLoadingWidget>},
        {"widgetLoadingInit", make<VELLLoadingInitWidget>},
        {"widgetPercent", make<VELLPercentWidget>},
        {"widgetError", make<VELLErrorWidget>},
        {"widgetNet", make<ZentaNetWidget>},
        {"widgetGesture", make<ZentaGestureWidget>},
        {"widgetMore", make<VELLMoreWidget>},
        {"widgetTimer", make<CustomTimer>},
    };
    return table;
}

bool registered = false;

}  // namespace

std::function<ZentaBaseWidget*()> kitControlFactory(const std::string& id) {
    const auto it = controls().find(id);
    // An unknown id yields an empty function; callers must test it, since calling an empty
    // std::function throws.
    if (it == controls().end()) return {};
    return it->second;
}

void registerKitControls() {
    if (registered) return;
    // Set before the loop, so a further call returns at once, even one made while the entries are
    // still being registered.
    registered = true;
    for (const auto& [id, factory] : controls()) registerZentaWidget(id, factory);
}

}  // namespace vell
