#pragma once

#include <memory>

#include "toolkit/core/singletons.h"

namespace pelk {

// Where another package plugs in its implementation of `Hooks`: the installed one, or
// `Absent` (which does nothing) while none is.
template <class Hooks, class Absent>
class HookSlot {
public:
    static Hooks& get() {
        auto& h = holder();
        if (h.installed) return *h.installed;
        return h.absent;
    }
    static void set(std::shared_ptr<Hooks> hooks) { holder().installed = std::move(hooks); }
    static bool installed() { return holder().installed != nullptr; }

private:
    struct Holder {
        std::shared_ptr<Hooks> installed;
        Absent absent;
    };
    static Holder& holder() { return toolkit::Singleton<Holder>::instance(); }
};

}  // namespace pelk
