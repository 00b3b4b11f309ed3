#pragma once

#include <functional>
#include <optional>
#include <string>

#include "toolkit/async/task.h"

namespace pelk {

// The window's start-up, from the launch until it is up: shown, and with its first
// player created (or the load's failure shown in it). A failure on the way leaves a
// window that can never play and nothing on screen to say so; it ends the process
// instead, as a bad launch argument does: a line for the shell's log ("sys.ulog"), the
// reason on stderr and exit code 1. Once the window is up, failures are handled where
// they happen and the window plays on.
class Startup {
public:
    static Startup& instance();

    // The two halves of being up; start-up is over once both have happened.
    void windowShown();
    void playerReady();
    bool isOver() const { return m_windowShown && m_playerReady; }

    // Before start-up is over: tells the shell, keeps the reason and ends the process
    // (true). Afterwards: nothing (false), the caller handles it as before.
    bool fail(const std::string& reason);
    // The shell's end of the bridge went away: before start-up is over nothing could
    // ever complete it.
    void shellGone();

    // The reason start-up failed, once it did.
    const std::optional<std::string>& failure() const { return m_failure; }

    // How the process ends with a code. Unset (tests, a host of its own) a failure is
    // only told and kept; the runner ends the event loop with it.
    std::function<void(int code)> endProcess;

private:
    bool m_windowShown = false;
    bool m_playerReady = false;
    std::optional<std::string> m_failure;
};

inline Startup& startup() {
    return Startup::instance();
}

// Runs a step of start-up; its failure fails start-up, or once the window is up goes
// to the uncaught-error handler as any detached work's does.
[[nodiscard]] toolkit::Task<void> startupStep(toolkit::Task<void> step);

}  // namespace pelk
