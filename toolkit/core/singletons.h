#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace toolkit {

// Process-wide instances register here when first created, so that tests can drop
// every one of them between cases and start from a fresh process state, and so that
// the process can drop them at exit in an order that is safe (see SingletonsGuard).
class Singletons {
public:
    static void add(std::function<void()> reset);
    // Resets in reverse creation order: later instances may refer to earlier ones. An
    // instance created by a destructor on the way is reset too.
    static void resetAll();
    // The end of the process, once the event loop has stopped: first the work already
    // handed over (an answer that came, a posted step) runs while every instance it
    // belongs to still lives; then every instance goes, failing its pending waits with
    // OwnerGone, and the waiters unwind (no handler of theirs runs), so that no task is
    // left suspended at exit and none resumes into an owner already gone. Last, every
    // wait still open (its completer held by something that outlives the instances, or
    // by the waiting frame itself) fails the same way: see endPendingWaits.
    static void dropAtExit();
};

// Held by `main` for the life of the application object: drops every process-wide
// instance, newest first, before the application object and the static destructors.
// Left to the static destructors, an instance whose constructor reached another
// would outlive it (the other's storage is built later, so it is destroyed first).
class SingletonsGuard {
public:
    SingletonsGuard() = default;
    SingletonsGuard(const SingletonsGuard&) = delete;
    SingletonsGuard& operator=(const SingletonsGuard&) = delete;
    ~SingletonsGuard() { Singletons::resetAll(); }
};

namespace detail {
void requireSingletonThread();
}

// Lazily created process-wide instance of T, used on the UI thread only.
template <class T>
class Singleton {
public:
    static T& instance() {
        detail::requireSingletonThread();
        if (!slot()) {
            // Not a unique_ptr: its static destructor would run in storage order, not in
            // the order that is safe; the instance goes only through Singletons.
            slot() = new T();
            Singletons::add([] { delete std::exchange(slot(), nullptr); });
        }
        return *slot();
    }
    static bool exists() { return slot() != nullptr; }

private:
    static T*& slot() {
        static T* p = nullptr;
        return p;
    }
};

}  // namespace toolkit
