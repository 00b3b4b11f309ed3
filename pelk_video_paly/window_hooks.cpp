/*
 * Routes the shell's window calls through one HookSlot, which pairs the WindowHooks interface with
 * an implementation that only records each call as skipped. The three free functions are the sole
 * way in, since the slot type is private to this file.
 */
#include "pelk_video_paly/window_hooks.h"

#include "pelk_video_paly/utils/hook_slot.h"
#include "pelk_video_paly/utils/skipped_calls.h"

namespace pelk {
namespace {

class AbsentWindowHooks : public WindowHooks {
public:
    toolkit::Task<void> initialize() override {
        skipped("window initialize");
        // Makes the body a coroutine, so callers can await this exactly as they would the real
        // set-up.
        co_return;
    }
    std::unique_ptr<QWidget> createRootView() override {
        skipped("root view");
        return nullptr;
    }
    toolkit::Task<void> cancelPin() override {
        skipped("cancel pin");
        co_return;
    }

private:
    void skipped(const char* call) { m_skipped.skipped(call); }
    SkippedCalls m_skipped{"window package"};
};

using WindowHooksSlot = HookSlot<WindowHooks, AbsentWindowHooks>;

}  // namespace

WindowHooks& windowHooks() {
    return WindowHooksSlot::get();
}

void setWindowHooks(std::shared_ptr<WindowHooks> hooks) {
    WindowHooksSlot::set(std::move(hooks));
}

bool windowHooksInstalled() {
    return WindowHooksSlot::installed();
}

}  // namespace pelk
