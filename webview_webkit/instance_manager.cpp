/*
 * Keeps the two-way pairing of mirrors and identifiers, and notices when the player lets go of
 * one. Registering makes two objects under one identifier: the player's mirror, watched through a
 * handle with its own deleter, and a strong copy held here. Dropping the handle clears its weak
 * entry and posts the removal callback; the strong copy stays until remove. All maps live in a
 * shared State that the deleters reach weakly, so a handle may outlive the manager.
 */
#include "webview_webkit/instance_manager.h"

#include <stdexcept>

#include "toolkit/async/event_loop.h"

namespace webview_webkit {

struct InstanceManager::State {
    struct WeakEntry {
        std::weak_ptr<Copyable> instance;
        // Which handle the entry is for: a handle dropped after the entry was given to
        // a newer one must leave that one alone.
        std::uint64_t handle = 0;
    };
    // Holds both the player's mirror and the strong copy, so two pointers can lead to one
    // identifier.
    std::map<const Copyable*, std::int64_t> identifiers;
    std::map<std::int64_t, WeakEntry> weakInstances;
    std::map<std::int64_t, std::shared_ptr<Copyable>> strongInstances;
    // Where the next search starts, not necessarily a free identifier.
    std::int64_t nextIdentifier = 0;
    // Starts at 1, so that the default 0 of an entry matches no handle.
    std::uint64_t nextHandle = 1;
    std::function<void(std::int64_t)> onWeakReferenceRemoved;
};

InstanceManager::InstanceManager(std::function<void(std::int64_t)> onWeakReferenceRemoved)
    : m_state(std::make_shared<State>()) {
    m_state->onWeakReferenceRemoved = std::move(onWeakReferenceRemoved);
}

InstanceManager::~InstanceManager() = default;

// When State itself is being destroyed the lock fails, so the deleter frees the mirror without
// touching maps that are going away.
std::shared_ptr<Copyable> InstanceManager::forgettingHandle(std::unique_ptr<Copyable> mirror,
                                                            std::weak_ptr<State> weakState) {
    return std::shared_ptr<Copyable>(mirror.release(), [weakState](Copyable* p) {
        if (auto state = weakState.lock()) state->identifiers.erase(p);
        delete p;
    });
}

std::int64_t InstanceManager::nextFreeIdentifier() {
    auto& s = *m_state;
    // At most one pass over the whole range: then every identifier is in use.
    for (std::int64_t tries = 0; tries <= kMaxIdentifier; ++tries) {
        const std::int64_t id = s.nextIdentifier;
        // Wraps round: 65535 is followed by 0. Going on from the last one given, and not from 0,
        // puts off the reuse of identifiers just freed.
        s.nextIdentifier = (s.nextIdentifier + 1) % (kMaxIdentifier + 1);
        if (!containsIdentifier(id)) return id;
    }
    throw std::runtime_error("all 65536 instance identifiers are in use");
}

// An identifier is taken while either side holds it, so it is free again only after both the
// player's handle and the strong copy are gone.
bool InstanceManager::containsIdentifier(std::int64_t identifier) const {
    return m_state->weakInstances.count(identifier) != 0 || m_state->strongInstances.count(identifier) != 0;
}

std::shared_ptr<Copyable> InstanceManager::adoptAsWeakInstance(std::unique_ptr<Copyable> mirror,
                                                               std::int64_t identifier) {
    auto& s = *m_state;
    const std::uint64_t handleId = s.nextHandle++;
    std::weak_ptr<State> weakState = m_state;
    std::shared_ptr<Copyable> handle(mirror.release(), [weakState, identifier, handleId](Copyable* p) {
        if (auto state = weakState.lock()) {
            // Forgotten before the memory is freed, since a later mirror could get the same
            // address and would be found under the old identifier.
            state->identifiers.erase(p);
            const auto it = state->weakInstances.find(identifier);
            if (it != state->weakInstances.end() && it->second.handle == handleId)
                state->weakInstances.erase(it);
            // Told later through the event loop: a handle can be dropped anywhere, even
            // inside a call into this manager.
            toolkit::post([weakState, identifier] {
                // The manager may be gone by the time the event loop gets here; then there is
                // nobody to tell.
                if (auto live = weakState.lock())
                    if (live->onWeakReferenceRemoved) live->onWeakReferenceRemoved(identifier);
            });
        }
        delete p;
    });
    s.identifiers[handle.get()] = identifier;
    s.weakInstances[identifier] = {handle, handleId};
    return handle;
}

std::shared_ptr<Copyable> InstanceManager::registerInstance(std::unique_ptr<Copyable> mirror,
                                                            std::int64_t identifier) {
    if (identifier < 0 || containsIdentifier(identifier)) {
        throw std::invalid_argument("instance identifier " + std::to_string(identifier) +
                                    " is taken or invalid");
    }
    // Copied first, because the next line gives the mirror away. The copy has no identifier until
    // it is entered below.
    std::unique_ptr<Copyable> strong = mirror->copy();
    auto handle = adoptAsWeakInstance(std::move(mirror), identifier);
    auto strongHandle = forgettingHandle(std::move(strong), m_state);
    m_state->identifiers[strongHandle.get()] = identifier;
    m_state->strongInstances[identifier] = std::move(strongHandle);
    return handle;
}

std::optional<std::int64_t> InstanceManager::getIdentifier(const Copyable* mirror) const {
    const auto it = m_state->identifiers.find(mirror);
    if (it == m_state->identifiers.end()) return std::nullopt;
    return it->second;
}

// Say 5 is registered and the player drops its handle: the weak entry goes, and the next lookup of
// 5 copies the strong mirror and enters the copy under 5. Dropping that one posts the removal
// callback for 5 again.
std::shared_ptr<Copyable> InstanceManager::getInstanceWithWeakReference(std::int64_t identifier) {
    auto& s = *m_state;
    if (auto it = s.weakInstances.find(identifier); it != s.weakInstances.end()) {
        if (auto live = it->second.instance.lock()) return live;
    }
    const auto strong = s.strongInstances.find(identifier);
    if (strong == s.strongInstances.end()) return nullptr;
    // A copy is handed out and not the strong mirror itself, whose deleter tells nobody when it is
    // dropped.
    return adoptAsWeakInstance(strong->second->copy(), identifier);
}

std::shared_ptr<Copyable> InstanceManager::remove(std::int64_t identifier) {
    auto& s = *m_state;
    const auto it = s.strongInstances.find(identifier);
    if (it == s.strongInstances.end()) return nullptr;
    // Taken out of the map before it can be destroyed, as its deleter changes the state too. The
    // caller receives the last strong copy; a mirror the player still holds stays findable through
    // its weak entry.
    auto strong = std::move(it->second);
    s.strongInstances.erase(it);
    return strong;
}

}  // namespace webview_webkit
