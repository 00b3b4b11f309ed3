/*
 * Converts the plain request, error, frame, origin and script structs to or from the positional
 * field lists of host messages, and renders values as text. The readers check the field count
 * before they index, then pass nested lists on to one another, so a navigation action is built
 * from a request and a frame that holds a request of its own. Position alone identifies a field,
 * so reordering one here breaks the agreement with the other side.
 */
#include "webview_webkit/wire_values.h"

#include <sstream>

#include "toolkit/core/errors.h"

namespace webview_webkit {

using toolkit::CustomValue;
using toolkit::StandardValue;
using toolkit::ValueList;
using toolkit::ValueMap;

// The result refers into the given value, so that value must outlive every use of the fields.
const ValueList& fieldsOf(const StandardValue& value, const std::string& type) {
    const auto& custom = value.as<CustomValue>();
    if (custom.type != type) throw toolkit::TypeError("expected " + type + ", got " + custom.type);
    return custom.fields;
}

ValueList requestFields(const NSUrlRequest& request) {
    ValueMap headers;
    for (const auto& [k, v] : request.allHttpHeaderFields) headers.emplace_back(k, v);
    // A missing method or body is sent as null, not left out, which keeps the list at the four
    // positions requestFromFields insists on.
    return {request.url, request.httpMethod ? StandardValue(*request.httpMethod) : StandardValue(),
            request.httpBody ? StandardValue(*request.httpBody) : StandardValue(), std::move(headers)};
}

NSUrlRequest requestFromFields(const ValueList& fields) {
    if (fields.size() != 4) throw toolkit::TypeError("a request has four fields");
    NSUrlRequest request;
    request.url = fields[0].as<std::string>();
    // Null leaves the optional unset, so a request without a body stays distinct from one with an
    // empty body.
    if (!fields[1].isNull()) request.httpMethod = fields[1].as<std::string>();
    if (!fields[2].isNull()) request.httpBody = fields[2].as<toolkit::Bytes>();
    for (const auto& [k, v] : fields[3].as<ValueMap>())
        request.allHttpHeaderFields[k.as<std::string>()] = v.as<std::string>();
    return request;
}

NSError errorFromFields(const ValueList& fields) {
    if (fields.size() != 3) throw toolkit::TypeError("an error has three fields");
    NSError error;
    error.code = fields[0].as<std::int64_t>();
    error.domain = fields[1].as<std::string>();
    if (!fields[2].isNull()) error.userInfo = fields[2].as<ValueMap>();
    return error;
}

WKFrameInfo frameInfoFromFields(const ValueList& fields) {
    if (fields.size() != 2) throw toolkit::TypeError("a frame has two fields");
    return {fields[0].as<bool>(), requestFromFields(fields[1].as<ValueList>())};
}

WKNavigationAction navigationActionFromFields(const ValueList& fields) {
    if (fields.size() != 3) throw toolkit::TypeError("a navigation action has three fields");
    // The third field counts towards the expected shape but is not read.
    return {requestFromFields(fields[0].as<ValueList>()), frameInfoFromFields(fields[1].as<ValueList>())};
}

WKSecurityOrigin securityOriginFromFields(const ValueList& fields) {
    if (fields.size() != 3) throw toolkit::TypeError("a security origin has three fields");
    return {fields[0].as<std::string>(), fields[1].as<std::int64_t>(), fields[2].as<std::string>()};
}

CustomValue userScriptData(const WKUserScript& script) {
    // The injection time travels as a number inside a list of its own, not as a bare integer.
    return CustomValue{
        "WKUserScriptData",
        {script.source, ValueList{static_cast<std::int64_t>(script.injectionTime)}, script.isMainFrameOnly}};
}

// Lists and maps recurse, and strings are not quoted at any depth: a list of the string a, null
// and true gives [a, null, true].
std::string textOf(const StandardValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, double>) {
                std::ostringstream out;
                // Default stream formatting keeps six significant digits and drops trailing zeros:
                // 0.1234567 becomes 0.123457 and 3.0 becomes 3.
                out << v;
                return out.str();
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, ValueList>) {
                std::string out = "[";
                for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + textOf(v[i]);
                return out + "]";
            } else if constexpr (std::is_same_v<T, ValueMap>) {
                std::string out = "{";
                for (std::size_t i = 0; i < v.size(); ++i)
                    out += (i ? ", " : "") + textOf(v[i].first) + ": " + textOf(v[i].second);
                return out + "}";
            } else {
                // Byte buffers and custom values both end here, so their contents do not show in
                // the text.
                return "<binary>";
            }
        },
        value.value);
}

std::string NSError::toString() const {
    std::string description;
    // A description that is not a string is ignored here but still appears in the details.
    for (const auto& [k, v] : userInfo)
        if (k == StandardValue("NSLocalizedDescription") && v.is<std::string>())
            description = v.as<std::string>();
    // With domain D, code 7 and no user information this gives "Error D:7:{}"; a description
    // Offline gives "Offline (D:7:{NSLocalizedDescription: Offline})".
    const std::string details = domain + ":" + std::to_string(code) + ":" + textOf(userInfo);
    if (description.empty()) return "Error " + details;
    return description + " (" + details + ")";
}

}  // namespace webview_webkit
