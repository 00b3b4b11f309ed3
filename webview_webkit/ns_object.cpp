#include "webview_webkit/ns_object.h"

#include "toolkit/core/singletons.h"
#include "webview_webkit/callback_channel.h"
#include "webview_webkit/host_api_channel.h"

namespace webview_webkit {
namespace {

using toolkit::StandardValue;
using toolkit::ValueList;

struct GlobalInstanceManager {
    InstanceManager manager{[](std::int64_t identifier) {
        toolkit::detach(callHostApi("NSObjectHostApi", "dispose", {identifier}));
    }};
};

// Installed once per process lifetime of the messenger: a reset (between tests) makes
// the next mirror install them again.
struct FoundationCallbacks {
    FoundationCallbacks();
};

std::int64_t identifierArgument(const ValueList& args, std::size_t i) {
    if (i >= args.size() || !args[i].is<std::int64_t>())
        throw toolkit::TypeError("argument is not an identifier");
    return args[i].as<std::int64_t>();
}

std::shared_ptr<Copyable> lookUp(std::int64_t identifier) {
    auto found = NSObject::globalInstanceManager().getInstanceWithWeakReference(identifier);
    if (!found) throw std::runtime_error("no object with identifier " + std::to_string(identifier));
    return found;
}

toolkit::Task<std::optional<StandardValue>> observeValue(ValueList args) {
    const auto target = std::dynamic_pointer_cast<NSObject>(lookUp(identifierArgument(args, 0)));
    if (!target) throw toolkit::TypeError("the observer is not an object mirror");
    std::optional<std::string> keyPath;
    if (args.at(1).is<std::string>()) keyPath = args[1].as<std::string>();
    const auto observed = lookUp(identifierArgument(args, 2));
    const auto& keys = args.at(3).as<ValueList>();
    const auto& values = args.at(4).as<ValueList>();
    if (keys.size() != values.size()) throw toolkit::TypeError("change keys and values differ in length");
    NSKeyValueChangeMap change;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& key = keys[i].as<toolkit::CustomValue>();
        NSKeyValueChangeValue entry;
        if (!values[i].isNull()) {
            const auto& v = values[i].as<toolkit::CustomValue>().fields;
            if (v.size() != 2 || !v[1].is<bool>()) throw toolkit::TypeError("malformed ObjectOrIdentifier");
            if (v[1].as<bool>()) {
                entry.object =
                    NSObject::globalInstanceManager().getInstanceWithWeakReference(v[0].as<std::int64_t>());
            } else {
                entry.value = v[0];
            }
        }
        change[static_cast<NSKeyValueChangeKeyEnum>(key.fields.at(0).as<std::int64_t>())] = std::move(entry);
    }
    if (target->observeValue()) target->observeValue()(keyPath, observed, change);
    co_return std::nullopt;
}

toolkit::Task<std::optional<StandardValue>> hostDisposed(ValueList args) {
    NSObject::globalInstanceManager().remove(identifierArgument(args, 0));
    co_return std::nullopt;
}

FoundationCallbacks::FoundationCallbacks() {
    setCallbackHandler("NSObjectFlutterApi", "observeValue", observeValue);
    setCallbackHandler("NSObjectFlutterApi", "dispose", hostDisposed);
}

}  // namespace

NSObject::NSObject(InstanceManager* instanceManager, ObserveValue observeValue)
    : m_instanceManager(instanceManager ? instanceManager : &globalInstanceManager()),
      m_observeValue(std::move(observeValue)) {
    installFoundationCallbacks();
}

std::unique_ptr<Copyable> NSObject::copy() const {
    return std::make_unique<NSObject>(m_instanceManager, m_observeValue);
}

InstanceManager& NSObject::globalInstanceManager() {
    return toolkit::Singleton<GlobalInstanceManager>::instance().manager;
}

void installFoundationCallbacks() {
    toolkit::Singleton<FoundationCallbacks>::instance();
}

}  // namespace webview_webkit
