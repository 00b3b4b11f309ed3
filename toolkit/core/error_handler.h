#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace toolkit {

// An exception that escaped a view callback (a tap, a hover, a tween tick, a rebuild)
// or a Qt event handler, and where it was caught.
struct ErrorDetails {
    std::exception_ptr error;
    // What was running: "while handling a tap".
    std::string context;

    std::string text() const;
    // A programming error (a value of the wrong kind, a broken precondition) rather
    // than a failure the code could expect.
    bool isProgrammingError() const;
};

// The one handler every caught callback error reaches. It starts as one that logs the
// error; whoever replaces it can read the current one first to pass errors on to it.
using ErrorHandler = std::function<void(const ErrorDetails&)>;
void setErrorHandler(ErrorHandler handler);
const ErrorHandler& errorHandler();
// Hands the error to the handler; none installed drops it.
void reportError(const ErrorDetails& details);

// Runs `callback`; an exception out of it goes to the handler and the caller goes on.
template <class F>
void guardedCall(const char* context, F&& callback) noexcept {
    try {
        std::forward<F>(callback)();
    } catch (...) {
        reportError({std::current_exception(), context});
    }
}

}  // namespace toolkit
