#pragma once

#include <QWidget>
#include <memory>

#include "toolkit/async/task.h"

namespace pelk {

// What start-up and the shell bridge need of the window package: the window service
// and the root view. The window package installs the real one; tests install doubles.
// With none installed the calls do nothing (logged once), so the shell side runs alone.
class WindowHooks {
public:
    virtual ~WindowHooks() = default;

    // The window service's set-up from the launch arguments.
    [[nodiscard]] virtual toolkit::Task<void> initialize() = 0;
    // The root view over the application store; null when there is no window package.
    virtual std::unique_ptr<QWidget> createRootView() = 0;

    // A window pinned on top drops the pin until it next gains focus.
    [[nodiscard]] virtual toolkit::Task<void> cancelPin() = 0;
};

WindowHooks& windowHooks();
void setWindowHooks(std::shared_ptr<WindowHooks> hooks);
bool windowHooksInstalled();

}  // namespace pelk
