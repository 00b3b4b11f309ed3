#pragma once

#include <stdexcept>
#include <string>

#include "toolkit/json/json.h"

namespace toolkit {

// An error a platform handler returned for a channel call.
class PlatformException : public std::runtime_error {
public:
    PlatformException(std::string code, std::string message = {}, Json details = nullptr)
        : std::runtime_error(code + (message.empty() ? "" : ": " + message)),
          m_code(std::move(code)),
          m_message(std::move(message)),
          m_details(std::move(details)) {}

    const std::string& code() const { return m_code; }
    const std::string& message() const { return m_message; }
    const Json& details() const { return m_details; }

private:
    std::string m_code;
    std::string m_message;
    Json m_details;
};

// A channel was called but nothing on the other side handles it.
class MissingPluginException : public std::runtime_error {
public:
    explicit MissingPluginException(const std::string& what) : std::runtime_error(what) {}
};

// A value of the wrong kind where a fixed kind was required.
class TypeError : public std::runtime_error {
public:
    explicit TypeError(const std::string& what) : std::runtime_error(what) {}
};

// Text that does not have the expected format.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& what) : std::runtime_error(what) {}
};

// A failed operation whose value was given up on (cancelled work awaited anyway).
class CancelledError : public std::runtime_error {
public:
    CancelledError() : std::runtime_error("operation cancelled") {}
};

// The owner of an awaited operation went away as the process ends, and with it, or
// before it, whoever waited. Not a std::exception on purpose: a feature's
// `catch (const std::exception&)` that handles a failed wait would go on to run code
// of an object that no longer exists. It unwinds every waiting frame up to `detach`,
// which ends it without a report. A `catch (...)` that goes on after a wait lets it
// through with `rethrowIfOwnerGone()`.
struct OwnerGone {};

// Called inside a `catch (...)`: rethrows the exception being handled when it is
// OwnerGone.
inline void rethrowIfOwnerGone() {
    try {
        throw;
    } catch (const OwnerGone&) {
        throw;
    } catch (...) {
    }
}

}  // namespace toolkit
