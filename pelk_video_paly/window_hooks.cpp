#include "pelk_video_paly/window_hooks.h"

#include "pelk_video_paly/utils/skipped_calls.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

class AbsentWindowHooks : public WindowHooks {
public:
    toolkit::Task<void> initialize() override {
        skipped("window initialize");
        co_return;
    }
    std::unique_ptr<QWidget> createRootView() override {
        skipped("root view");
        return nullptr;
    }
    toolkit::Task<bool> isPinTop() override {
        skipped("pin state");
        co_return false;
    }
    toolkit::Task<void> pinTop(bool) override {
        skipped("pin");
        co_return;
    }
    void setNeedRePin(bool) override { skipped("re-pin"); }

private:
    void skipped(const char* call) { m_skipped.skipped(call); }
    SkippedCalls m_skipped{"window package"};
};

struct WindowHooksHolder {
    std::shared_ptr<WindowHooks> installed;
    AbsentWindowHooks absent;
};

WindowHooksHolder& windowHooksHolder() {
    return toolkit::Singleton<WindowHooksHolder>::instance();
}

}  // namespace

WindowHooks& windowHooks() {
    auto& holder = windowHooksHolder();
    if (holder.installed) return *holder.installed;
    return holder.absent;
}

void setWindowHooks(std::shared_ptr<WindowHooks> hooks) {
    windowHooksHolder().installed = std::move(hooks);
}

}  // namespace pelk
