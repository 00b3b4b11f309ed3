/*
 * Holds the process's one source of shell values, which knows nothing until a real one is set.
 */
#include "pelk_video_paly/apis/shell_values.h"

namespace pelk {

namespace {

class NoShellValues : public ShellValues {
public:
    std::optional<std::string> launchArg(const std::string&) const override { return std::nullopt; }
    std::string cookies() const override { return {}; }
    std::optional<bool> remoteBool(const std::string&) const override { return std::nullopt; }
    std::optional<std::string> remoteText(const std::string&) const override { return std::nullopt; }
};

// Never holds null: it starts with NoShellValues, and setShellValues swaps a null argument for a
// new one.
std::shared_ptr<const ShellValues>& current() {
    static std::shared_ptr<const ShellValues> values = std::make_shared<NoShellValues>();
    return values;
}

}  // namespace

const ShellValues& shellValues() {
    return *current();
}

// Replacing the source may destroy the old one, so don't keep a reference from shellValues()
// across this call.
void setShellValues(std::shared_ptr<const ShellValues> values) {
    current() = values ? std::move(values) : std::make_shared<NoShellValues>();
}

}  // namespace pelk
