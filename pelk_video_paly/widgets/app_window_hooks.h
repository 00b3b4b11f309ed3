#pragma once

#include "pelk_video_paly/window_hooks.h"

namespace pelk {

// Start-up and the shell bridge reach the window service and the root view through
// these.
class AppWindowHooks : public WindowHooks {
public:
    [[nodiscard]] toolkit::Task<void> initialize() override;
    std::unique_ptr<QWidget> createRootView() override;
    [[nodiscard]] toolkit::Task<void> cancelPin() override;
};

// Installs the window package's hooks for start-up and the shell bridge.
void installWindowHooks();

}  // namespace pelk
