#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "vell_video_plugin/component/foundation/zenta_player_widget_config.h"
#include "vell_video_plugin/component/more/default_complete_widget.h"
#include "vell_video_plugin/model/video_source.h"
#include "vell_video_plugin/store/player_store_state.h"

namespace vell {

// The screen kinds a state view applies to.
enum class ScreenType { all = 2 };

class ZentaPlayerController;

// Builds a view that stands in for the player.
using PlayerStateWidgetBuilder = std::function<QWidget*(QWidget* parent)>;
// Builds the view an extension slot shows for a player state.
using PlayerStateViewBuilder = std::function<QWidget*(QWidget* parent, ZentaPlayerController* controller)>;

struct PlayerStateWidgetConfig {
    PlayerStateViewBuilder builder;
    ScreenType screenType = ScreenType::all;
};

// What a player view shows and how: its layout of kit views and the colours around the
// video. Views compare configs by identity, so a window that wants its views set up
// again hands over a new one.
struct ZentaPlayerConfig {
    explicit ZentaPlayerConfig(std::vector<ZentaPlayerWidgetConfig> layoutNodes,
                               QColor fullBackground = QColor::fromRgba(0xFF000000),
                               std::optional<std::vector<ZentaPlayerWidgetConfig>> fullScreen = std::nullopt)
        : layout(std::move(layoutNodes)),
          fullBgColor(fullBackground),
          fullScreenLayout(fullScreen ? std::move(*fullScreen) : getFullScreenConfig()) {}

    std::vector<ZentaPlayerWidgetConfig> layout;
    // Around the video when not full screen, and in full screen.
    QColor color = QColor::fromRgba(0xFF000000);
    QColor fullBgColor;
    // By default the replay view once playback completed.
    std::map<PlayerState, PlayerStateWidgetConfig> stateWidgets{
        {PlayerState::completed, {buildDefaultCompleteWidget, ScreenType::all}}};
    PanelType panelType = PanelType::noPanel;
    std::vector<ZentaPlayerWidgetConfig> fullScreenLayout;
    // What a player view shows after another view of its player took over; none shows
    // nothing.
    PlayerStateWidgetBuilder replacementWidget;
};

}  // namespace vell
