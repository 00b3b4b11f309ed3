/*
 * Answers the request service's questions by forwarding each one to shared state at the moment of
 * the call. Nothing is cached here, so an answer follows later changes to the launch arguments,
 * the cookie text or the remote configuration.
 */
#include "pelk_video_paly/electron_shell_values.h"

#include "pelk_video_paly/args.h"
#include "pelk_video_paly/config/cms_service.h"
#include "pelk_video_paly/electron_channel.h"

namespace pelk {

std::optional<std::string> ElectronShellValues::launchArg(const std::string& key) const {
    return args().get(key);
}

std::string ElectronShellValues::cookies() const {
    return electronChannel().cookies;
}

std::optional<bool> ElectronShellValues::remoteBool(const std::string& key) const {
    const auto value = CMSService::shared().getValue(key, CMSService::ValueType::boolean);
    // A remote false comes back as an optional holding false, distinct from no value.
    return value ? std::optional<bool>(value->get<bool>()) : std::nullopt;
}

std::optional<std::string> ElectronShellValues::remoteText(const std::string& key) const {
    const auto value = CMSService::shared().getValue(key, CMSService::ValueType::text);
    return value ? std::optional<std::string>(value->get<std::string>()) : std::nullopt;
}

}  // namespace pelk
