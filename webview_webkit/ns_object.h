#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/task.h"
#include "toolkit/channels/standard_value.h"
#include "webview_webkit/host_api_codecs.h"
#include "webview_webkit/instance_manager.h"

namespace webview_webkit {

class NSObject;

// A change of an observed value: its keys and values, an object value already looked
// up (none when the host named an object the player does not hold).
struct NSKeyValueChangeValue {
    std::optional<toolkit::StandardValue> value;
    std::shared_ptr<Copyable> object;
};
using NSKeyValueChangeMap = std::map<NSKeyValueChangeKeyEnum, NSKeyValueChangeValue>;

// The base of every mirror of a host object: which instance manager binds it to its
// identifier, and the observe-value callback.
class NSObject : public Copyable {
public:
    using ObserveValue =
        std::function<void(const std::optional<std::string>& keyPath, const std::shared_ptr<Copyable>& object,
                           const NSKeyValueChangeMap& change)>;

    explicit NSObject(InstanceManager* instanceManager = nullptr, ObserveValue observeValue = {});

    std::unique_ptr<Copyable> copy() const override;

    InstanceManager& instanceManager() const { return *m_instanceManager; }
    // This mirror's identifier; fails for a mirror its manager does not hold.
    std::int64_t identifier() const;

    [[nodiscard]] toolkit::Task<void> addObserver(const NSObject& observer, std::string keyPath,
                                                  std::vector<NSKeyValueObservingOptionsEnum> options) const;
    const ObserveValue& observeValue() const { return m_observeValue; }

    // The process-wide manager; dropping a mirror it holds tells the host to dispose
    // of the object.
    static InstanceManager& globalInstanceManager();

private:
    InstanceManager* m_instanceManager;
    ObserveValue m_observeValue;
};

// Installs the Foundation callback group (observed values, host disposals, objects
// the host announces), once per process, bound to the global instance manager.
void installFoundationCallbacks();

}  // namespace webview_webkit
