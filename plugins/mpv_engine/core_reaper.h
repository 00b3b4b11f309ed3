#pragma once

#include <mpv/client.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace plugins::mpv {

// Ends mpv cores off the UI thread: mpv_terminate_destroy waits for the core's
// threads (demuxer, audio output) and can take longer than a frame.
class CoreReaper {
public:
    CoreReaper() = default;
    ~CoreReaper();
    CoreReaper(const CoreReaper&) = delete;
    CoreReaper& operator=(const CoreReaper&) = delete;

    // Takes the handle over; its callbacks must be cleared and its render context freed.
    void destroyLater(mpv_handle* handle);

private:
    struct Ending {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Joins the threads that finished, so a long session does not pile them up.
    void joinFinished();

    std::vector<Ending> m_endings;
};

}  // namespace plugins::mpv
