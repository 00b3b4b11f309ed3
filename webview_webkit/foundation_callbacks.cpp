/*
 * Handles what the host reports about foundation objects: new ones, released ones and changes to
 * observed values. Each handler reads its arguments by position and works on the global instance
 * manager; a bad argument or an unknown target throws, which the callback channel turns into an
 * error reply. Creation handlers register mirrors that later callbacks find by identifier.
 * Building the first mirror installs the handlers.
 */
#include "toolkit/core/singletons.h"
#include "webview_webkit/callback_arguments.h"
#include "webview_webkit/callback_channel.h"
#include "webview_webkit/foundation_mirrors.h"

namespace webview_webkit {
namespace {

using toolkit::StandardValue;
using toolkit::ValueList;

InstanceManager& manager() {
    return NSObject::globalInstanceManager();
}

// Takes [target, key path, observed, change keys, change values], with keys and values paired by
// position. A target whose handle was dropped is looked up as a fresh copy, which carries the same
// callback.
toolkit::Task<std::optional<StandardValue>> observeValue(ValueList args) {
    const auto target = lookUp<NSObject>(args, 0);
    const std::optional<std::string> keyPath = optionalText(args, 1);
    const auto observed = lookUp<NSObject>(args, 2);
    const auto& keys = args.at(3).as<ValueList>();
    const auto& values = args.at(4).as<ValueList>();
    if (keys.size() != values.size()) throw toolkit::TypeError("change keys and values differ in length");
    NSKeyValueChangeMap change;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // For an NSKeyValueChangeKeyEnumData the codec has already refused indexes outside 0 to 5,
        // so the cast meets a declared enumerator: index 2 is newValue.
        const auto key = static_cast<NSKeyValueChangeKeyEnum>(
            keys[i].as<toolkit::CustomValue>().fields.at(0).as<std::int64_t>());
        NSKeyValueChangeValue entry;
        // A null value still records its key, with an entry that has neither object nor value.
        if (!values[i].isNull()) {
            const auto& v = values[i].as<toolkit::CustomValue>().fields;
            // The codec does not check the fields of this type, so their shape is checked here.
            // The flag comes second: [7, true] means the mirror under identifier 7, [7, false] the
            // plain number 7.
            if (v.size() != 2 || !v[1].is<bool>()) throw toolkit::TypeError("malformed ObjectOrIdentifier");
            if (v[1].as<bool>()) {
                entry.object = manager().getInstanceWithWeakReference(v[0].as<std::int64_t>());
            } else {
                entry.value = v[0];
            }
        }
        change[key] = std::move(entry);
    }
    if (target->observeValue()) target->observeValue()(keyPath, observed, change);
    co_return std::nullopt;
}

// Only the manager's strong copy goes; a handle still in use keeps its mirror. An unknown
// identifier is no failure.
toolkit::Task<std::optional<StandardValue>> hostDisposed(ValueList args) {
    manager().remove(identifierArgument(args, 0));
    co_return std::nullopt;
}

// The returned handle is dropped at once, and the strong copy answers later lookups. An identifier
// already in use throws, so the host gets an error reply.
toolkit::Task<std::optional<StandardValue>> urlCreated(ValueList args) {
    manager().addHostCreatedInstance(std::make_unique<NSUrl>(), identifierArgument(args, 0));
    co_return std::nullopt;
}

toolkit::Task<std::optional<StandardValue>> protectionSpaceCreated(ValueList args) {
    manager().addHostCreatedInstance(std::make_unique<NSUrlProtectionSpace>(
                                         optionalText(args, 1), optionalText(args, 2), optionalText(args, 3)),
                                     identifierArgument(args, 0));
    co_return std::nullopt;
}

toolkit::Task<std::optional<StandardValue>> challengeCreated(ValueList args) {
    // The space must have been registered by an earlier callback, or the lookup throws before any
    // challenge is registered.
    auto space = lookUp<NSUrlProtectionSpace>(args, 1);
    manager().addHostCreatedInstance(std::make_unique<NSUrlAuthenticationChallenge>(std::move(space)),
                                     identifierArgument(args, 0));
    co_return std::nullopt;
}

// Installed once per messenger: a reset between tests makes the next mirror install
// them again.
struct FoundationCallbacks {
    FoundationCallbacks() {
        setCallbackHandler("NSObjectFlutterApi", "observeValue", observeValue);
        setCallbackHandler("NSObjectFlutterApi", "dispose", hostDisposed);
        setCallbackHandler("NSUrlFlutterApi", "create", urlCreated);
        setCallbackHandler("NSUrlProtectionSpaceFlutterApi", "create", protectionSpaceCreated);
        setCallbackHandler("NSUrlAuthenticationChallengeFlutterApi", "create", challengeCreated);
    }
};

}  // namespace

// Runs for every mirror constructed, but the singleton does the work only when it has no instance.
// The handlers are set without building a mirror, so this does not call itself.
void installFoundationCallbacks() {
    toolkit::Singleton<FoundationCallbacks>::instance();
}

}  // namespace webview_webkit
