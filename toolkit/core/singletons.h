#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace toolkit {

// Process-wide instances register here when first created, so that tests can drop
// every one of them between cases and start from a fresh process state.
class Singletons {
public:
    static void add(std::function<void()> reset);
    // Resets in reverse creation order: later instances may refer to earlier ones.
    static void resetAll();
};

// Lazily created process-wide instance of T.
template <class T>
class Singleton {
public:
    static T& instance() {
        if (!slot()) {
            slot() = std::make_unique<T>();
            Singletons::add([] { slot().reset(); });
        }
        return *slot();
    }
    static bool exists() { return slot() != nullptr; }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> p;
        return p;
    }
};

}  // namespace toolkit
