#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/channels/standard_value.h"
#include "toolkit/core/errors.h"
#include "webview_webkit/ns_object.h"

namespace webview_webkit {

// Reading a callback's arguments: a missing or mistyped one fails the callback.
inline std::int64_t identifierArgument(const toolkit::ValueList& args, std::size_t i) {
    if (i >= args.size() || !args[i].is<std::int64_t>())
        throw toolkit::TypeError("argument is not an identifier");
    return args[i].as<std::int64_t>();
}

inline std::optional<std::string> optionalText(const toolkit::ValueList& args, std::size_t i) {
    if (i >= args.size() || args[i].isNull()) return std::nullopt;
    return args[i].as<std::string>();
}

// The mirror under an identifier, which must exist and be of class T.
template <class T>
std::shared_ptr<T> lookUp(const toolkit::ValueList& args, std::size_t i) {
    const std::int64_t id = identifierArgument(args, i);
    auto found = NSObject::globalInstanceManager().getInstanceWithWeakReference(id);
    if (!found) throw std::runtime_error("no object with identifier " + std::to_string(id));
    auto typed = std::dynamic_pointer_cast<T>(found);
    if (!typed) throw toolkit::TypeError("the object " + std::to_string(id) + " is of another kind");
    return typed;
}

}  // namespace webview_webkit
