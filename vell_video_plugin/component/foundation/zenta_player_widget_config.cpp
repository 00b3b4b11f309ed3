/*
 * Turns layouts written as trees of view ids into trees of live widgets. A static table maps each
 * id to a factory; registration changes the table, and createWidget reads it, falling back to a
 * plain base view. initWidget walks a layout depth first, linking each view to its Qt parent and
 * to the kit's own superWidget and subWidgets. The layout functions return bare nodes, so
 * initWidget has to run before baseWidget is used.
 */
#include "vell_video_plugin/component/foundation/zenta_player_widget_config.h"

#include <map>

#include "vell_video_plugin/component/barrage/vell_barrage_widget.h"
#include "vell_video_plugin/component/kit_controls.h"
#include "vell_video_plugin/component/player/video_render_widget.h"

namespace vell {

namespace {

std::map<std::string, ZentaWidgetFactory>& factories() {
    // The render view and the danmaku views are the kit's own; the controls register
    // themselves.
    static std::map<std::string, ZentaWidgetFactory> table{
        {"widgetIdPlayerWidget", [] { return new VideoRenderWidget(); }},
        {"widgetBarrage", [] { return new VELLBarrageWidget(); }},
        {"widgetBarrageSetting", [] { return new VELLBarrageSettingWidget(); }}};
    return table;
}

// The view pointer starts null and is filled in by initWidget.
ZentaPlayerWidgetConfig node(std::string id, std::vector<ZentaPlayerWidgetConfig> children = {}) {
    return {std::move(id), nullptr, std::move(children)};
}

}  // namespace

// The list is wider than the two layouts below: widgetMore and widgetTimer, for instance, appear
// in neither.
const std::vector<std::string>& kitWidgetIds() {
    static const std::vector<std::string> ids{"widgetIdPlayerWidget",
                                              "widgetMiniBottomBar",
                                              "widgetTopBar",
                                              "widgetToolPanelWidget",
                                              "widgetMore",
                                              "widgetTimer",
                                              "widgetCenter",
                                              "widgetError",
                                              "widgetTopExtend",
                                              "widgetFullTopBar",
                                              "widgetFullBottomBar",
                                              "widgetTopMask",
                                              "widgetBottomMask",
                                              "widgetBrightness",
                                              "widgetBottomExtend",
                                              "widgetGesture",
                                              "widgetLoading",
                                              "widgetLoadingInit",
                                              "widgetPercent",
                                              "widgetBarrage",
                                              "widgetBarrageSetting",
                                              "widgetLock",
                                              "widgetUnLock",
                                              "widgetControlLock",
                                              "widgetNet"};
    return ids;
}

void registerZentaWidget(const std::string& id, ZentaWidgetFactory factory) {
    // The kit's own chrome goes in first, so a view registered before the first player
    // is built stays registered over it instead of being replaced by it.
    registerKitControls();
    // A later registration for the same id replaces the earlier one, and only views created
    // afterwards are affected. An empty factory may be stored; createWidget then makes a plain
    // view for that id.
    factories()[id] = std::move(factory);
}
void unregisterZentaWidget(const std::string& id) {
    // The entry is erased first, so an id for which kitControlFactory gives nothing ends up with
    // no factory and yields a plain view.
    factories().erase(id);
    // The kit's own chrome comes back in place of a view registered over it.
    if (auto own = kitControlFactory(id)) factories()[id] = std::move(own);
}

ZentaBaseWidget* ZentaPlayerWidgetConfig::createWidget(const ZentaPlayerWidgetConfig& n) {
    // The controls are registered before the lookup, so even the first layout built finds them in
    // the table.
    registerKitControls();
    if (const auto it = factories().find(n.id); it != factories().end() && it->second) return it->second();
    return new ZentaBaseWidget();
}

void ZentaPlayerWidgetConfig::initWidget(ZentaPlayerWidgetConfig& n, QWidget* parent,
                                         ZentaPlayerController* zentaPlayerController) {
    // The node's pointer does not own the view: Qt deletes it with its parent, and a caller that
    // passes no parent has to delete the root itself. The id is set after construction, so a
    // view's constructor still sees an empty widgetId.
    auto* view = createWidget(n);
    view->setParent(parent);
    n.baseWidget = view;
    view->controller = zentaPlayerController;
    view->widgetId = n.id;
    for (auto& child : n.children) {
        // Children are made without a controller, so theirs stays null until resolveWidgetTree
        // hands the player down.
        initWidget(child, view);
        child.baseWidget->superWidget = view;
        // The order of the nodes becomes the order of subWidgets, which also sets the stacking,
        // since a later sibling is raised above an earlier one.
        view->subWidgets.push_back(child.baseWidget);
    }
}

// Inside the tool panel the two masks come before the bars and the centre view, so they are
// stacked beneath them.
std::vector<ZentaPlayerWidgetConfig> getNormalConfig() {
    return {node("widgetIdPlayerWidget"),
            node("widgetBottomExtend"),
            node("widgetBarrage"),
            node("widgetToolPanelWidget",
                 {node("widgetTopMask"), node("widgetBottomMask"), node("widgetMiniBottomBar"),
                  node("widgetTopBar"), node("widgetCenter")}),
            node("widgetPercent"),
            node("widgetTopExtend"),
            node("widgetLoadingInit"),
            node("widgetError"),
            node("widgetNet")};
}

// widgetLock is a sibling of the tool panel, not its child, so setInternalVisible(false) on the
// panel hides the masks, bars, centre view and widgetUnLock but leaves widgetLock as it was. The
// same call on widgetControlLock reaches both branches, and on widgetGesture it covers the whole
// nested group.
std::vector<ZentaPlayerWidgetConfig> getFullScreenConfig() {
    return {node("widgetIdPlayerWidget"),
            node("widgetBarrage"),
            node("widgetBottomExtend"),
            node("widgetGesture",
                 {node("widgetControlLock",
                       {node("widgetToolPanelWidget",
                             {node("widgetTopMask"), node("widgetBottomMask"), node("widgetFullBottomBar"),
                              node("widgetFullTopBar"), node("widgetCenter"), node("widgetUnLock")}),
                        node("widgetLock")})}),
            node("widgetPercent"),
            node("widgetTopExtend"),
            node("widgetBrightness"),
            node("widgetLoadingInit"),
            node("widgetError"),
            node("widgetNet")};
}

}  // namespace vell
