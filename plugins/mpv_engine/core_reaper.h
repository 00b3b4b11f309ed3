#pragma once

#include <mpv/client.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "plugins/mpv_engine/render_worker.h"

namespace plugins::mpv {

// Ends mpv cores off the UI thread: mpv_terminate_destroy waits for the core's
// threads (demuxer, audio output) and the renderer for its last frame, and either can
// take longer than a frame.
class CoreReaper {
public:
    CoreReaper() = default;
    ~CoreReaper();
    CoreReaper(const CoreReaper&) = delete;
    CoreReaper& operator=(const CoreReaper&) = delete;

    // Takes the core and its renderer over; the core's callbacks must be cleared. The
    // renderer stops before the core ends, and is destroyed later on this (the UI) thread.
    void destroyLater(mpv_handle* handle, std::unique_ptr<RenderWorker> renderer);

private:
    struct Ending {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
        std::unique_ptr<RenderWorker> renderer;
    };
    // Joins the threads that finished, so a long session does not pile them up.
    void joinFinished();

    std::vector<Ending> m_endings;
};

}  // namespace plugins::mpv
