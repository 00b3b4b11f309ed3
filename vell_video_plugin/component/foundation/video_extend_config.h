#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vell_video_plugin/component/foundation/zenta_controller_register.h"

namespace vell {

// An extension view of the player: which view, and the sub-controller it is bound to.
struct PlayerExtendWidget {
    std::string kind;  // "InnerBarrageWidget", "BarrageSettingPanel", …
    std::shared_ptr<ZentaBaseController> controller;
};

// The extension views the top and bottom extension areas show.
struct VideoExtendConfig {
    std::vector<PlayerExtendWidget> belowExtendConfigs;
    std::vector<PlayerExtendWidget> upExtendConfigs;
};

}  // namespace vell
