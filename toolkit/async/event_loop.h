#pragma once

#include <cstddef>
#include <functional>

namespace toolkit {

// Runs `fn` later on the UI thread's event loop, after the current work (the
// equivalent of a micro-task). Work posted from posted work runs in the same drain.
// What `fn` throws goes to the uncaught-error handler. Safe to call from any thread:
// the playback engine's callbacks arrive on threads of its own and hand their work
// to the UI thread this way.
void post(std::function<void()> fn);

// Runs everything posted so far, and whatever that posts, plus Qt's own posted
// events, until nothing is left. Used by the fake clock and by tests. Work that keeps
// posting more work forever is cut off and reported to the uncaught-error handler.
void drainPosted();

// Runs the objects' pending `deleteLater`s, as returning to the event loop would.
// Outside a running loop Qt keeps them, so a test driving time by hand would see
// objects alive that production has already deleted.
void runDeferredDeletes();

// Set while the process drops its instances at exit: an operation whose owner goes
// then fails its waiters with OwnerGone, so that none of them resumes into code of an
// object already gone.
void setEnding(bool ending);
bool isEnding();

// Number of posted functions not yet run.
std::size_t pendingPosted();

// Whether the caller runs on the UI thread (the application's thread). True before
// the application object exists: nothing else can run then.
bool isUiThread();

// Ends the process with a message naming `what` when called off the UI thread. The
// UI-side objects (channels, timers, process-wide instances) are not thread-safe;
// using one from another thread is a programming error that must not go unseen.
void requireUiThread(const char* what);

}  // namespace toolkit
