#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "toolkit/async/task.h"

namespace pelk {

// The in-process publish/subscribe point by event name: engine events, the shell's
// media-change requests and key events travel over it. Arguments are of whatever
// type the event carries; an emission without one passes an empty value.
class EventBus {
public:
    using Callback = std::function<void(const std::any&)>;
    using AsyncCallback = std::function<toolkit::Task<void>(std::any)>;

    static EventBus& instance();

    // Names one registered callback. Dropping it keeps the callback registered (most
    // live as long as the window), so callers that never remove one ignore it.
    struct Registration {
        std::string name;
        std::uint64_t id = 0;
    };

    Registration on(const std::string& name, Callback callback);
    // An asynchronous callback runs to its first wait before the next one is called;
    // its later failure goes to the uncaught-error handler and stops nothing.
    Registration on(const std::string& name, AsyncCallback callback);

    // A plain lambda: one that yields a task is taken as asynchronous, so its task is
    // never dropped unstarted or its failure lost.
    template <class F>
    requires std::is_invocable_v<F&, const std::any&> Registration on(const std::string& name, F&& callback) {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, const std::any&>>) {
            return on(name, Callback(std::forward<F>(callback)));
        } else {
            return on(name, AsyncCallback(std::forward<F>(callback)));
        }
    }

    // Calls the name's callbacks, the last added first. A synchronous callback that
    // throws stops the emission and the error reaches the emitter.
    void emit(const std::string& name, const std::any& argument = {});

    // Drops every callback of the name.
    void off(const std::string& name);
    // Drops the one callback; the others of its name stay.
    void remove(const Registration& registration);

private:
    // An absent entry and a dropped (null) one behave alike. Each callback is kept once
    // and shared with the emissions under way, so that whatever state it carries lives
    // on from one emission to the next.
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<const Callback> callback;
    };
    std::map<std::string, std::optional<std::vector<Entry>>> m_listeners;
};

inline EventBus& eventBus() {
    return EventBus::instance();
}

}  // namespace pelk
