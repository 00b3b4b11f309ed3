#include "pelk_video_paly/apis/cancel_token.h"

#include <utility>

namespace pelk {

CancelToken::CancelToken() : m_state(std::make_shared<State>()) {}

void CancelToken::cancel() {
    if (m_state->cancelled) return;
    m_state->cancelled = true;
    // A listener may remove others (an aborted request ends its own wait): take them.
    auto listeners = std::exchange(m_state->listeners, {});
    for (auto& [id, callback] : listeners) callback();
}

bool CancelToken::isCancelled() const {
    return m_state->cancelled;
}

std::uint64_t CancelToken::onCancel(std::function<void()> callback) {
    if (m_state->cancelled) {
        callback();
        return 0;
    }
    const auto id = m_state->nextId++;
    m_state->listeners.emplace(id, std::move(callback));
    return id;
}

void CancelToken::removeListener(std::uint64_t id) {
    m_state->listeners.erase(id);
}

}  // namespace pelk
