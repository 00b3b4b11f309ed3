#pragma once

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

// The App's entry point. Returns once start-up is under way; the runner then runs the
// event loop. Throws StartupError as described above.
void main(const std::vector<std::string>& arguments);

}  // namespace pelk
