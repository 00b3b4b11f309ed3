#include "toolkit/async/pending_waits.h"

#include <mutex>
#include <unordered_set>
#include <vector>

#include "toolkit/async/event_loop.h"
#include "toolkit/core/log.h"

namespace toolkit {
namespace {

// A completer may be settled from the thread that made its result; the list is
// guarded for that, though waits themselves begin on the UI thread.
struct Registry {
    std::mutex mutex;
    std::unordered_set<detail::PendingWait*> waits;
};

Registry& registry() {
    static Registry r;
    return r;
}

std::vector<detail::PendingWait*> snapshot() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return {r.waits.begin(), r.waits.end()};
}

}  // namespace

namespace detail {

void addPendingWait(PendingWait* wait) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.waits.insert(wait);
}

void removePendingWait(PendingWait* wait) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.waits.erase(wait);
}

}  // namespace detail

std::size_t pendingWaits() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.waits.size();
}

void endPendingWaits() {
    requireUiThread("endPendingWaits");
    const bool wasEnding = isEnding();
    setEnding(true);
    drainPosted();
    // An unwinding frame may start a new wait on its way out (a catch that cleans up
    // through another call): those end in the next round. Bounded, so that work which
    // keeps waiting anew cannot hold the process open.
    constexpr int maxRounds = 100;
    for (int round = 0; round < maxRounds; ++round) {
        const auto open = snapshot();
        if (open.empty()) break;
        // Settling only posts the waiters' resumption: no wait is destroyed while the
        // snapshot is walked.
        for (auto* wait : open) wait->endAsOwnerGone();
        drainPosted();
    }
    if (const auto left = pendingWaits())
        qCWarning(lcAsync, "%zu waits still open at exit after ending them repeatedly", left);
    setEnding(wasEnding);
}

}  // namespace toolkit
