/*
 * Answers remote configuration lookups through one replaceable process-wide source, by default the
 * shell values. The typed readers turn its raw JSON into a boolean or a text, and a separate
 * process-wide cache pins the switches read through remoteBoolOnce.
 */
#include "pelk_video_paly/store/effects/remote_config.h"

#include <map>

#include "pelk_video_paly/apis/shell_values.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

class ShellRemoteConfig : public RemoteConfig {
public:
    toolkit::Json getValue(const std::string& key) const override {
        // A key that has both forms yields its boolean; the text is asked for only when there is
        // none.
        if (auto b = shellValues().remoteBool(key)) return *b;
        if (auto t = shellValues().remoteText(key)) return *t;
        return nullptr;
    }
};

struct RemoteConfigHolder {
    std::shared_ptr<const RemoteConfig> config = std::make_shared<ShellRemoteConfig>();
};

struct RemoteSwitchCache {
    std::map<std::string, bool> values;
};

}  // namespace

const RemoteConfig& remoteConfig() {
    return *toolkit::Singleton<RemoteConfigHolder>::instance().config;
}

void setRemoteConfig(std::shared_ptr<const RemoteConfig> config) {
    auto& holder = toolkit::Singleton<RemoteConfigHolder>::instance();
    // The holder is never left empty, which remoteConfig() relies on when it dereferences the
    // pointer.
    holder.config = config ? std::move(config) : std::make_shared<ShellRemoteConfig>();
}

bool remoteBool(const std::string& key, bool defValue) {
    return Tools::parseBool(remoteConfig().getValue(key), defValue);
}

bool remoteBoolOnce(const std::string& key, bool defValue) {
    auto& cache = toolkit::Singleton<RemoteSwitchCache>::instance().values;
    auto it = cache.find(key);
    // The default is pinned too: if the key is absent at a first call with true, a later call with
    // false still returns true. setRemoteConfig does not clear this cache.
    if (it == cache.end()) it = cache.emplace(key, remoteBool(key, defValue)).first;
    return it->second;
}

std::string remoteText(const std::string& key) {
    const auto value = remoteConfig().getValue(key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace pelk
