#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "toolkit/async/completer.h"
#include "toolkit/async/task.h"

namespace probe {

// What became of a task so far. Unlike waitFor, looking at it never runs the event
// loop, so a test can check that something has *not* happened yet.
template <class T>
struct Outcome {
    bool done = false;
    std::optional<toolkit::detail::Stored<T>> value;
    std::exception_ptr error;

    bool failed() const { return done && error != nullptr; }
    bool succeeded() const { return done && error == nullptr; }
};

template <class T>
std::shared_ptr<Outcome<T>> observe(toolkit::Task<T> task) {
    auto out = std::make_shared<Outcome<T>>();
    [](toolkit::Task<T> t, std::shared_ptr<Outcome<T>> o) -> toolkit::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(t);
                o->value = std::monostate{};
            } else {
                o->value = co_await std::move(t);
            }
        } catch (...) {
            o->error = std::current_exception();
        }
        o->done = true;
    }(std::move(task), out);
    return out;
}

// Whether `error` holds an exception of type E.
template <class E>
bool holds(std::exception_ptr error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace probe
