#pragma once

#include <memory>
#include <optional>
#include <string>

#include "toolkit/json/json.h"

namespace pelk {

// What the request service reads from the shell's side: launch arguments, the shell's
// cookie text and remote configuration. The shell bridge provides the real one; until
// it is set, nothing is known (every default applies).
class ShellValues {
public:
    virtual ~ShellValues() = default;
    virtual std::optional<std::string> launchArg(const std::string& key) const = 0;
    virtual std::string cookies() const = 0;
    // The remote switch read as a boolean, or nothing when it is absent.
    virtual std::optional<bool> remoteBool(const std::string& key) const = 0;
    // The remote setting when it is a text.
    virtual std::optional<std::string> remoteText(const std::string& key) const = 0;
};

const ShellValues& shellValues();
void setShellValues(std::shared_ptr<const ShellValues> values);

}  // namespace pelk
