/*
 * Declares the player's mirrors of foundation objects, built on NSObject, which supplies the
 * identifier and the change callback. What the host sent at creation is stored in the mirror and
 * read locally; the rest is asked of the host. Each class overrides copy, because the instance
 * manager stores and revives mirrors through it.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "webview_webkit/ns_object.h"

namespace webview_webkit {

class NSUrl : public NSObject {
public:
    using NSObject::NSObject;
    // Must return this very class: the inherited copy would build a plain NSObject, and a typed
    // lookup of the revived mirror would then fail.
    std::unique_ptr<Copyable> copy() const override;
    [[nodiscard]] toolkit::Task<std::optional<std::string>> getAbsoluteString() const;
};

class NSUrlProtectionSpace : public NSObject {
public:
    NSUrlProtectionSpace(std::optional<std::string> host, std::optional<std::string> realm,
                         std::optional<std::string> authenticationMethod,
                         InstanceManager* instanceManager = nullptr, ObserveValue observeValue = {});
    std::unique_ptr<Copyable> copy() const override;

    const std::optional<std::string>& host() const { return m_host; }
    const std::optional<std::string>& realm() const { return m_realm; }
    const std::optional<std::string>& authenticationMethod() const { return m_authenticationMethod; }

private:
    // Each is empty when the host sent null or left the argument out.
    std::optional<std::string> m_host;
    std::optional<std::string> m_realm;
    std::optional<std::string> m_authenticationMethod;
};

class NSUrlAuthenticationChallenge : public NSObject {
public:
    explicit NSUrlAuthenticationChallenge(std::shared_ptr<NSUrlProtectionSpace> protectionSpace,
                                          InstanceManager* instanceManager = nullptr,
                                          ObserveValue observeValue = {});
    std::unique_ptr<Copyable> copy() const override;
    const std::shared_ptr<NSUrlProtectionSpace>& protectionSpace() const { return m_protectionSpace; }

private:
    // Shared ownership: the space lives at least as long as the challenge.
    std::shared_ptr<NSUrlProtectionSpace> m_protectionSpace;
};

class NSUrlCredential : public NSObject {
public:
    using NSObject::NSObject;
    std::unique_ptr<Copyable> copy() const override;
};

}  // namespace webview_webkit
