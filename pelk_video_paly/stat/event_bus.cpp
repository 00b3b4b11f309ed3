#include "pelk_video_paly/stat/event_bus.h"

#include "toolkit/core/singletons.h"

namespace pelk {

EventBus& EventBus::instance() {
    return toolkit::Singleton<EventBus>::instance();
}

EventBus::Registration EventBus::on(const std::string& name, Callback callback) {
    // Never reused, not even by a new bus after a reset: an old registration cannot
    // remove a newer callback.
    static std::uint64_t nextId = 1;
    auto& list = m_listeners[name];
    if (!list) list.emplace();
    const auto id = nextId++;
    list->push_back(Entry{id, std::make_shared<const Callback>(std::move(callback))});
    return Registration{name, id};
}

EventBus::Registration EventBus::on(const std::string& name, AsyncCallback callback) {
    // The emission works on a copy of the list that is gone when the callback first
    // waits, and `off` may drop the registration meanwhile: the callback is shared.
    auto shared = std::make_shared<const AsyncCallback>(std::move(callback));
    return on(name, Callback([shared](const std::any& arg) { toolkit::detachInvoke(shared, arg); }));
}

void EventBus::emit(const std::string& name, const std::any& argument) {
    auto it = m_listeners.find(name);
    if (it == m_listeners.end() || !it->second) return;
    // The callbacks are fixed when the emission starts: later `on` or `off` calls do
    // not change who this emission reaches.
    const auto callbacks = *it->second;
    for (auto entry = callbacks.rbegin(); entry != callbacks.rend(); ++entry) (*entry->callback)(argument);
}

void EventBus::off(const std::string& name) {
    auto it = m_listeners.find(name);
    if (it != m_listeners.end() && it->second) it->second.reset();
}

void EventBus::remove(const Registration& registration) {
    auto it = m_listeners.find(registration.name);
    if (it == m_listeners.end() || !it->second) return;
    std::erase_if(*it->second, [&](const Entry& e) { return e.id == registration.id; });
}

}  // namespace pelk
