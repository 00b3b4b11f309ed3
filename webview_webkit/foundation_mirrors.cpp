/*
 * Gives the foundation mirrors their constructors, their copies and the one host call among them.
 * A copy takes over the instance manager and the change callback but has no identifier until the
 * manager registers it.
 */
#include "webview_webkit/foundation_mirrors.h"

#include "webview_webkit/host_api_channel.h"

namespace webview_webkit {

std::unique_ptr<Copyable> NSUrl::copy() const {
    return std::make_unique<NSUrl>(&instanceManager(), observeValue());
}

// Not a coroutine itself: the identifier is read during the call, so an unregistered mirror throws
// here and not through the task. Afterwards the request needs only the number, not the mirror.
toolkit::Task<std::optional<std::string>> NSUrl::getAbsoluteString() const {
    return callHostApiForText("NSUrlHostApi", "getAbsoluteString", toolkit::ValueList{identifier()});
}

// A null manager makes the base choose the global one.
NSUrlProtectionSpace::NSUrlProtectionSpace(std::optional<std::string> host, std::optional<std::string> realm,
                                           std::optional<std::string> authenticationMethod,
                                           InstanceManager* instanceManager, ObserveValue observeValue)
    : NSObject(instanceManager, std::move(observeValue)),
      m_host(std::move(host)),
      m_realm(std::move(realm)),
      m_authenticationMethod(std::move(authenticationMethod)) {}

std::unique_ptr<Copyable> NSUrlProtectionSpace::copy() const {
    return std::make_unique<NSUrlProtectionSpace>(m_host, m_realm, m_authenticationMethod, &instanceManager(),
                                                  observeValue());
}

NSUrlAuthenticationChallenge::NSUrlAuthenticationChallenge(
    std::shared_ptr<NSUrlProtectionSpace> protectionSpace, InstanceManager* instanceManager,
    ObserveValue observeValue)
    : NSObject(instanceManager, std::move(observeValue)), m_protectionSpace(std::move(protectionSpace)) {}

// The copy shares the protection space instead of copying it, so the manager's strong copy of a
// challenge also keeps that space's handle alive.
std::unique_ptr<Copyable> NSUrlAuthenticationChallenge::copy() const {
    return std::make_unique<NSUrlAuthenticationChallenge>(m_protectionSpace, &instanceManager(),
                                                          observeValue());
}

std::unique_ptr<Copyable> NSUrlCredential::copy() const {
    return std::make_unique<NSUrlCredential>(&instanceManager(), observeValue());
}

}  // namespace webview_webkit
