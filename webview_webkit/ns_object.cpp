/*
 * Ties each mirror to an instance manager and sends the host calls common to all mirrors. The
 * global manager's removal callback asks the host to dispose of an object once the player's handle
 * is gone. A mirror stores no identifier but asks its manager for it, so host calls work only
 * after registration.
 */
#include "webview_webkit/ns_object.h"

#include "toolkit/core/singletons.h"
#include "webview_webkit/host_api_channel.h"

namespace webview_webkit {
namespace {

using toolkit::StandardValue;
using toolkit::ValueList;

struct GlobalInstanceManager {
    // Detached, because the callback runs from the event loop and nobody waits for the reply.
    InstanceManager manager{[](std::int64_t identifier) {
        toolkit::detach(callHostApi("NSObjectHostApi", "dispose", {identifier}));
    }};
};

}  // namespace

// The manager is held as a plain pointer, not owned, and must outlive the mirror's use of it.
// Installing the callbacks here has them ready before any mirror can be registered.
NSObject::NSObject(InstanceManager* instanceManager, ObserveValue observeValue)
    : m_instanceManager(instanceManager ? instanceManager : &globalInstanceManager()),
      m_observeValue(std::move(observeValue)) {
    installFoundationCallbacks();
}

std::unique_ptr<Copyable> NSObject::copy() const {
    return std::make_unique<NSObject>(m_instanceManager, m_observeValue);
}

InstanceManager& NSObject::globalInstanceManager() {
    return toolkit::Singleton<GlobalInstanceManager>::instance().manager;
}

// Found by address, so the player's mirror and the manager's strong copy both answer, while a
// mirror never registered throws.
std::int64_t NSObject::identifier() const {
    const auto id = m_instanceManager->getIdentifier(this);
    if (!id) throw std::logic_error("the object is not held by its instance manager");
    return *id;
}

toolkit::Task<void> NSObject::addObserver(const NSObject& observer, std::string keyPath,
                                          std::vector<NSKeyValueObservingOptionsEnum> options) const {
    ValueList wireOptions;
    // The order of the options is kept: newValue and priorNotification travel as indexes 0 and 3.
    for (auto o : options) wireOptions.push_back(enumData("NSKeyValueObservingOptionsEnumData", o));
    // A named list: g++ 12 cannot take a braced list as a coroutine's argument here.
    ValueList arguments{identifier(), observer.identifier(), std::move(keyPath), std::move(wireOptions)};
    co_await callHostApi("NSObjectHostApi", "addObserver", std::move(arguments));
}

}  // namespace webview_webkit
