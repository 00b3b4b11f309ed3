#pragma once

#include "pelk_video_paly/apis/shell_values.h"

namespace pelk {

// The request service's view of the shell: the launch arguments, the cookie text the
// shell sent last and the remote configuration of the last user information.
class ElectronShellValues : public ShellValues {
public:
    std::optional<std::string> launchArg(const std::string& key) const override;
    std::string cookies() const override;
    std::optional<bool> remoteBool(const std::string& key) const override;
    std::optional<std::string> remoteText(const std::string& key) const override;
};

}  // namespace pelk
