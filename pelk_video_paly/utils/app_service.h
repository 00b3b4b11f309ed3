#pragma once

#include <functional>

#include "toolkit/async/task.h"

namespace pelk {

// The close of the window from its own close button: one at a time, reported to the
// monitoring whichever way it ends.
class AppService {
public:
    static AppService& instance();

    // A close task is running.
    bool isClosing = false;

    // Start the close and return at once.
    void closeVideo();
    void closeAudio();
    // Runs `task` unless another one is running, in which case nothing happens.
    [[nodiscard]] toolkit::Task<void> checkIsClosingWin(std::function<toolkit::Task<void>()> task);
};

inline AppService& app() {
    return AppService::instance();
}

}  // namespace pelk
