#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelk {

// Start-up failed before the guarded scope took over (a launch argument with a bad
// percent escape, a media record without its required keys): the window cannot play.
// The line for the shell's log ("sys.ulog") is queued on the bridge channel when this is
// thrown: the runner lets the event loop deliver posted work once, then prints what() on
// stderr and exits with a non-zero code.
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why start-up failed after `main` returned (a reply the window cannot use, no window
// size, the shell gone before the window was up), once it did: the event loop then
// ends with code 1, and the runner reports it as it reports a StartupError.
std::optional<std::string> startupFailure();

// From here a start-up failure ends the event loop with code 1. Called by the runner
// before `main`.
void endEventLoopOnStartupFailure();

// The shell's end of the bridge went away: before the window is up this fails
// start-up; afterwards the window plays on.
void shellGone();

// The App's entry point. Returns once start-up is under way; the runner then runs the
// event loop. Throws StartupError as described above.
void main(const std::vector<std::string>& arguments);

}  // namespace pelk
