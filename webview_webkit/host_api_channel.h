#pragma once

#include <optional>
#include <string>

#include "toolkit/async/task.h"
#include "toolkit/channels/standard_value.h"
#include "toolkit/core/errors.h"

namespace webview_webkit {

// Shared with the host: every channel is this prefix, the group and the operation,
// joined by dots.
inline constexpr const char* kHostApiChannelPrefix = "dev.pelk.webview_webkit";

std::string hostApiChannelName(const std::string& group, const std::string& operation);

// A failed host operation. The details stay in their wire form (an NSErrorData,
// say), which the Json details of the base cannot hold.
class HostApiException : public toolkit::PlatformException {
public:
    HostApiException(std::string code, std::string message, toolkit::StandardValue details)
        : toolkit::PlatformException(std::move(code), std::move(message)),
          m_wireDetails(std::move(details)) {}
    const toolkit::StandardValue& wireDetails() const { return m_wireDetails; }

private:
    toolkit::StandardValue m_wireDetails;
};

// Calls a host operation with its argument list and gives its result (null for an
// operation without one). Fails with HostApiException: "channel-error" when nobody
// answers, or the error the host answered.
[[nodiscard]] toolkit::Task<toolkit::StandardValue> callHostApi(std::string group, std::string operation,
                                                                toolkit::ValueList arguments);

// As callHostApi, for an operation whose result is a text or null; a result of another
// kind fails with TypeError.
[[nodiscard]] toolkit::Task<std::optional<std::string>> callHostApiForText(std::string group,
                                                                           std::string operation,
                                                                           toolkit::ValueList arguments);

}  // namespace webview_webkit
