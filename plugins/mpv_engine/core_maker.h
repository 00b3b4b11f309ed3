#pragma once

#include <mpv/client.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "toolkit/async/task.h"

namespace plugins::mpv {

// Makes mpv cores off the UI thread: mpv_create and mpv_initialize start the core's
// threads and set up its outputs, which can take longer than a frame.
class CoreMaker {
public:
    CoreMaker() = default;
    // Waits for the cores still being made; those nobody took are destroyed.
    ~CoreMaker();
    CoreMaker(const CoreMaker&) = delete;
    CoreMaker& operator=(const CoreMaker&) = delete;

    // An initialised core with this player's fixed options: no user configuration, no
    // scripts, no input bindings, no network helpers, nothing drawn into the picture;
    // `headless` adds a null sound output and no hardware decoding. Throws
    // PlatformException when mpv cannot start one. UI thread; the caller owns the core.
    [[nodiscard]] toolkit::Task<mpv_handle*> make(bool headless);

private:
    struct Job;
    // Joins the threads that finished, so a long session does not pile them up.
    void joinFinished();

    std::vector<std::shared_ptr<Job>> m_jobs;
};

}  // namespace plugins::mpv
