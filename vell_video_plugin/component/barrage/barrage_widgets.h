#pragma once

#include <QWidget>

#include "vell_video_plugin/component/foundation/video_extend_config.h"

namespace vell {

// The view of a player's extension entry ("InnerBarrageWidget", "BarrageSettingPanel")
// over its controller; nullptr for a kind this kit does not know or an entry without a
// danmaku controller.
QWidget* buildExtendWidget(const PlayerExtendWidget& entry, QWidget* parent = nullptr);

}  // namespace vell
