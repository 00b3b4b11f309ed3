#include "toolkit/core/singletons.h"

#include "toolkit/async/event_loop.h"
#include "toolkit/async/pending_waits.h"

namespace toolkit {
namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void Singletons::add(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void Singletons::resetAll() {
    requireUiThread("Singletons::resetAll");
    // Take the list first: a destructor may create (and register) another instance,
    // which the next round drops.
    // Bounded: instances that keep recreating one another in their destructors would
    // otherwise never let the process end.
    for (int round = 0; round < 100 && !resets().empty(); ++round) {
        auto list = std::move(resets());
        resets().clear();
        for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
    }
}

void Singletons::dropAtExit() {
    drainPosted();
    // From here an instance that goes fails its pending operations with OwnerGone: the
    // waiters unwind to where they were started instead of resuming into their owners'
    // handlers, which may already be gone.
    setEnding(true);
    resetAll();
    drainPosted();
    // What is still suspended waits on something no instance will answer any more.
    endPendingWaits();
    setEnding(false);
}

namespace detail {
void requireSingletonThread() {
    requireUiThread("a process-wide instance");
}
}  // namespace detail

}  // namespace toolkit
