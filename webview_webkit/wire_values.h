#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "toolkit/channels/standard_value.h"
#include "webview_webkit/host_api_codecs.h"

namespace webview_webkit {

// Plain values that travel in host messages; they are not mirrored.

struct NSUrlRequest {
    std::string url;
    std::optional<std::string> httpMethod;
    std::optional<toolkit::Bytes> httpBody;
    std::map<std::string, std::string> allHttpHeaderFields;
};

struct NSError {
    std::int64_t code = 0;
    std::string domain;
    toolkit::ValueMap userInfo;
    // The localized description and, in parentheses, domain, code and user information.
    std::string toString() const;
};

struct WKFrameInfo {
    bool isMainFrame = false;
    NSUrlRequest request;
};

struct WKNavigationAction {
    NSUrlRequest request;
    WKFrameInfo targetFrame;
};

struct WKScriptMessage {
    toolkit::StandardValue body;
};

// Where a request comes from: "https", "a.example", 443.
struct WKSecurityOrigin {
    std::string host;
    std::int64_t port = 0;
    std::string protocol;
};

struct WKUserScript {
    std::string source;
    WKUserScriptInjectionTimeEnum injectionTime = WKUserScriptInjectionTimeEnum::atDocumentStart;
    bool isMainFrameOnly = false;
};

// Conversions to and from the fields of the wire types. Reading fails with TypeError
// when the fields do not have the type's shape.
toolkit::ValueList requestFields(const NSUrlRequest& request);
NSUrlRequest requestFromFields(const toolkit::ValueList& fields);
NSError errorFromFields(const toolkit::ValueList& fields);
WKFrameInfo frameInfoFromFields(const toolkit::ValueList& fields);
WKNavigationAction navigationActionFromFields(const toolkit::ValueList& fields);
WKSecurityOrigin securityOriginFromFields(const toolkit::ValueList& fields);
toolkit::CustomValue userScriptData(const WKUserScript& script);

// The fields of a custom value of the given type.
const toolkit::ValueList& fieldsOf(const toolkit::StandardValue& value, const std::string& type);

// The text of a value the way a page's message shows it.
std::string textOf(const toolkit::StandardValue& value);

}  // namespace webview_webkit
