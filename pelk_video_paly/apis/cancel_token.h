#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace pelk {

// Lets a caller give up on its requests: cancelling aborts every request in flight
// that carries the token and makes later ones fail at once. Copies share one state.
class CancelToken {
public:
    CancelToken();

    void cancel();
    bool isCancelled() const;

    // Runs `callback` on cancellation (at once when already cancelled) until the
    // returned subscription id is removed.
    std::uint64_t onCancel(std::function<void()> callback);
    void removeListener(std::uint64_t id);

private:
    struct State {
        bool cancelled = false;
        std::uint64_t nextId = 1;
        std::map<std::uint64_t, std::function<void()>> listeners;
    };
    std::shared_ptr<State> m_state;
};

}  // namespace pelk
