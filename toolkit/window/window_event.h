#pragma once

namespace toolkit {

// What the native window reports to its listeners.
enum class WindowEvent {
    focus,
    blur,
    resize,
    move,
    maximize,
    unmaximize,
    enterFullScreen,
    leaveFullScreen,
    close,
};

}  // namespace toolkit
