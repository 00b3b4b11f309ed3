#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace webview_webkit {

// A mirror that can make a copy of itself sharing its host binding and callbacks,
// built without telling the host anything.
class Copyable {
public:
    virtual ~Copyable() = default;
    virtual std::unique_ptr<Copyable> copy() const = 0;
};

// Pairs mirrors with the identifiers the host knows their objects by.
//
// The player holds each mirror through the handle this manager hands out; the
// manager itself holds only a weak reference to it, plus a strong copy of its own so
// that callbacks from the host still find a mirror after the player dropped its one.
// Dropping the last player handle is the release: its deleter drops the weak entry and
// posts the removal callback (which tells the host), once per handle.
class InstanceManager {
public:
    static constexpr std::int64_t kMaxIdentifier = 65535;

    explicit InstanceManager(std::function<void(std::int64_t)> onWeakReferenceRemoved);
    ~InstanceManager();
    InstanceManager(const InstanceManager&) = delete;
    InstanceManager& operator=(const InstanceManager&) = delete;

    // Registers a mirror the player made under the next free identifier and returns
    // the player's handle. Fails when every identifier is in use.
    template <class T>
    std::shared_ptr<T> addDartCreatedInstance(std::unique_ptr<T> mirror) {
        const std::int64_t id = nextFreeIdentifier();
        return std::static_pointer_cast<T>(registerInstance(std::move(mirror), id));
    }
    // Registers a mirror of an object the host made, under the host's identifier.
    template <class T>
    std::shared_ptr<T> addHostCreatedInstance(std::unique_ptr<T> mirror, std::int64_t identifier) {
        return std::static_pointer_cast<T>(registerInstance(std::move(mirror), identifier));
    }

    std::optional<std::int64_t> getIdentifier(const Copyable* mirror) const;
    // The live mirror; else a fresh copy of the strong one, which takes its place; else none.
    std::shared_ptr<Copyable> getInstanceWithWeakReference(std::int64_t identifier);
    // Drops the strong copy, as when the host has released its object.
    std::shared_ptr<Copyable> remove(std::int64_t identifier);

    bool containsIdentifier(std::int64_t identifier) const;

private:
    struct State;
    std::int64_t nextFreeIdentifier();
    std::shared_ptr<Copyable> registerInstance(std::unique_ptr<Copyable> mirror, std::int64_t identifier);
    // A handle whose drop only forgets its identifier: the strong copies.
    static std::shared_ptr<Copyable> forgettingHandle(std::unique_ptr<Copyable> mirror,
                                                      std::weak_ptr<State> weakState);
    std::shared_ptr<Copyable> adoptAsWeakInstance(std::unique_ptr<Copyable> mirror, std::int64_t identifier);

    std::shared_ptr<State> m_state;
};

}  // namespace webview_webkit
