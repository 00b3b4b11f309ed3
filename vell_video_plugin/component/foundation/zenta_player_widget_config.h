#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vell_video_plugin/component/foundation/zenta_base_widget.h"

namespace vell {

// A node of a kit layout: a view id, the view made for it, and its child nodes.
struct ZentaPlayerWidgetConfig {
    std::string id;
    ZentaBaseWidget* baseWidget = nullptr;
    std::vector<ZentaPlayerWidgetConfig> children;

    // Makes the node's view (and its children's, depth first) under `parent`; the
    // root of a layout gets the player's controller.
    static void initWidget(ZentaPlayerWidgetConfig& node, QWidget* parent,
                           ZentaPlayerController* zentaPlayerController = nullptr);
    // The view registered for the node's id; a plain view for any other id.
    static ZentaBaseWidget* createWidget(const ZentaPlayerWidgetConfig& node);
};

// The view ids whose views the kit's controls provide, in the order they are tried.
const std::vector<std::string>& kitWidgetIds();

// Kit views register their class under their id as they are built.
using ZentaWidgetFactory = std::function<ZentaBaseWidget*()>;
void registerZentaWidget(const std::string& id, ZentaWidgetFactory factory);
void unregisterZentaWidget(const std::string& id);

// The kit's two built-in layouts; each call builds new nodes.
std::vector<ZentaPlayerWidgetConfig> getNormalConfig();
std::vector<ZentaPlayerWidgetConfig> getFullScreenConfig();

}  // namespace vell
