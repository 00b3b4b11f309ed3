#pragma once

#include <functional>

namespace toolkit {

// Runs `fn` later on the UI thread's event loop, after the current work (the
// equivalent of a micro-task). Work posted from posted work runs in the same drain.
// What `fn` throws goes to the uncaught-error handler.
void post(std::function<void()> fn);

// Runs everything posted so far, and whatever that posts, plus Qt's own posted
// events, until nothing is left. Used by the fake clock and by tests.
void drainPosted();

// Number of posted functions not yet run.
std::size_t pendingPosted();

}  // namespace toolkit
