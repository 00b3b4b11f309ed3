#pragma once

#include <memory>
#include <string>

#include "toolkit/json/json.h"

namespace pelk {

// Remote configuration as playback control reads it: one decoded value per key, null
// when the key is absent. The shell's remote configuration plugs in here; until it
// does, the remote switches and texts the shell values carry are what is known.
class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    virtual toolkit::Json getValue(const std::string& key) const = 0;
};

const RemoteConfig& remoteConfig();
void setRemoteConfig(std::shared_ptr<const RemoteConfig> config);

// The value at the key read as a boolean (lenient rules), `defValue` when absent.
bool remoteBool(const std::string& key, bool defValue);
// As remoteBool, read at the first use of the key and kept for the process's life:
// switches that must not change under a running player.
bool remoteBoolOnce(const std::string& key, bool defValue);
// The value at the key when it is a text, else empty.
std::string remoteText(const std::string& key);

}  // namespace pelk
