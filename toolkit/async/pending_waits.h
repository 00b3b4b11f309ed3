#pragma once

#include <cstddef>

namespace toolkit {

namespace detail {

// An operation that a coroutine is suspended on: a completer's state with waiters.
// It is listed from its first waiter until it settles, so that the end of the
// process can end every wait still open, whoever holds (or leaked) its completer.
class PendingWait {
public:
    PendingWait() = default;
    PendingWait(const PendingWait&) = delete;
    PendingWait& operator=(const PendingWait&) = delete;
    virtual ~PendingWait() = default;
    // Settles the operation with OwnerGone; its waiters resume through the event loop.
    virtual void endAsOwnerGone() = 0;
};

void addPendingWait(PendingWait* wait);
void removePendingWait(PendingWait* wait);

}  // namespace detail

// How many operations have a coroutine suspended on them.
std::size_t pendingWaits();

// The last step of the process's end, once every owner of work has gone: a wait still
// open can never be answered (its completer sits with a plug-in that stopped, or with
// the very frame that waits on it), and its frame would never end. Each one fails with
// OwnerGone and unwinds to where it was started, until none is left.
void endPendingWaits();

}  // namespace toolkit
