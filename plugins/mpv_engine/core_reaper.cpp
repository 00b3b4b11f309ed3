/*
 * Shuts each core down on a thread of its own and collects that thread later. Finished threads are
 * joined at the next destroyLater, and the destructor waits for the rest.
 */
#include "plugins/mpv_engine/core_reaper.h"

#include <algorithm>

namespace plugins::mpv {

CoreReaper::~CoreReaper() {
    for (auto& e : m_endings) e.thread.join();
}

void CoreReaper::destroyLater(mpv_handle* handle, std::unique_ptr<RenderWorker> renderer) {
    joinFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The thread borrows the renderer by raw pointer while the Ending keeps ownership, so the
    // renderer outlives the thread and is freed where the Ending is erased.
    m_endings.push_back({std::thread([handle, done, r = renderer.get()] {
                             if (r) r->stop();
                             mpv_terminate_destroy(handle);
                             // Set last, so joining a thread marked done hardly waits.
                             done->store(true);
                         }),
                         done, std::move(renderer)});
}

void CoreReaper::joinFinished() {
    const auto finished =
        std::partition(m_endings.begin(), m_endings.end(), [](const Ending& e) { return !e.done->load(); });
    for (auto it = finished; it != m_endings.end(); ++it) it->thread.join();
    m_endings.erase(finished, m_endings.end());
}

}  // namespace plugins::mpv
