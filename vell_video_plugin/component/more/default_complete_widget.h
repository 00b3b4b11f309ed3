#pragma once

class QWidget;

namespace vell {

class ZentaPlayerController;

// What stands in for the video once it has played to the end: black, with a replay
// button in the middle; a tap anywhere plays it again (nothing without a player).
QWidget* buildDefaultCompleteWidget(QWidget* parent, ZentaPlayerController* controller);

}  // namespace vell
