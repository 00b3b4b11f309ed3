/*
 * Builds the message codec of each channel group and the checks that its custom types pass while
 * decoding. codecForGroup holds a fixed table of groups; codecOf numbers the types of one group
 * and attaches to each the check that checkFor finds for it. The checks cover enumeration indexes,
 * so code that later casts an index to its enumeration relies on them. The codecs are built on
 * first use and then shared.
 */
#include "webview_webkit/host_api_codecs.h"

#include <map>
#include <vector>

namespace webview_webkit {
namespace {

using toolkit::StandardMessageCodec;
using toolkit::StandardValue;
using toolkit::ValueList;

// With a count of 6 the indexes 0 to 5 pass, while 6, -1 and a text fail. The kind is tested
// first, so the reads after it meet an integer.
bool indexIn(const StandardValue& v, std::int64_t count) {
    return v.is<std::int64_t>() && v.as<std::int64_t>() >= 0 && v.as<std::int64_t>() < count;
}

// Each enumeration's value count, by its wire data type.
const std::map<std::string, std::int64_t>& enumCounts() {
    // Each count is one more than the highest index accepted. A new enumerator needs its count
    // raised here too, or messages that carry it stop decoding.
    static const std::map<std::string, std::int64_t> counts = {
        {"NSHttpCookiePropertyKeyEnumData", 14},
        {"NSKeyValueChangeKeyEnumData", 6},
        {"NSKeyValueObservingOptionsEnumData", 4},
        {"WKAudiovisualMediaTypeEnumData", 4},
        {"WKMediaCaptureTypeData", 4},
        {"WKNavigationActionPolicyEnumData", 2},
        {"WKPermissionDecisionData", 3},
        {"WKUserScriptInjectionTimeEnumData", 2},
        {"WKWebsiteDataTypeEnumData", 8},
    };
    return counts;
}

// The enumeration indexes inside a type's fields must be in range, or the message
// does not decode; other fields are checked where they are read.
std::function<bool(const ValueList&)> checkFor(const std::string& type) {
    // An enumeration type is a single field holding the index.
    if (auto it = enumCounts().find(type); it != enumCounts().end()) {
        const auto count = it->second;
        return [count](const ValueList& f) { return f.size() == 1 && indexIn(f[0], count); };
    }
    // Only the disposition in the first field is checked against its four enumerators; the second
    // field just has to be there.
    if (type == "AuthenticationChallengeResponse") {
        return [](const ValueList& f) { return f.size() == 2 && indexIn(f[0], 4); };
    }
    // Three fields, the last of them an index from 0 to 6.
    if (type == "WKNavigationActionData") {
        return [](const ValueList& f) { return f.size() == 3 && indexIn(f[2], 7); };
    }
    if (type == "WKUserScriptData") {
        // The middle field is null or a one-element list with the injection time, so [0] and [1]
        // pass and [2] fails.
        return [](const ValueList& f) {
            if (f.size() != 3) return false;
            if (f[1].isNull()) return true;
            return f[1].is<ValueList>() && f[1].as<ValueList>().size() == 1 &&
                   indexIn(f[1].as<ValueList>()[0], 2);
        };
    }
    // An empty function: the type has no check of its own at decoding.
    return {};
}

// The position in the list is the type byte: the first name gets 128, the next 129. Inserting or
// reordering names renumbers those after them and breaks the agreement with the host, so a new
// type belongs at the end, on both sides. The byte has room for 128 names.
std::shared_ptr<const StandardMessageCodec> codecOf(const std::vector<std::string>& typesFrom128) {
    std::vector<StandardMessageCodec::CustomType> types;
    int typeByte = 128;
    for (const auto& name : typesFrom128)
        types.push_back({static_cast<std::uint8_t>(typeByte++), name, checkFor(name)});
    return std::make_shared<const StandardMessageCodec>(std::move(types));
}

}  // namespace

// The same type can have different bytes in different groups: NSUrlRequestData is 130 for
// WKNavigationDelegateFlutterApi, 128 for WKUIDelegateFlutterApi and 134 for WKWebViewHostApi. A
// group not in the table, a misspelled one included, silently gets the standard codec.
std::shared_ptr<const StandardMessageCodec> codecForGroup(const std::string& group) {
    static const std::map<std::string, std::shared_ptr<const StandardMessageCodec>> codecs = {
        {"NSObjectHostApi", codecOf({"NSKeyValueObservingOptionsEnumData"})},
        {"NSObjectFlutterApi", codecOf({"NSKeyValueChangeKeyEnumData", "ObjectOrIdentifier"})},
        {"WKWebViewConfigurationHostApi", codecOf({"WKAudiovisualMediaTypeEnumData"})},
        {"WKUserContentControllerHostApi",
         codecOf({"WKUserScriptData", "WKUserScriptInjectionTimeEnumData"})},
        {"WKScriptMessageHandlerFlutterApi", codecOf({"WKScriptMessageData"})},
        {"WKNavigationDelegateFlutterApi",
         codecOf({"AuthenticationChallengeResponse", "NSErrorData", "NSUrlRequestData", "WKFrameInfoData",
                  "WKNavigationActionData", "WKNavigationActionPolicyEnumData"})},
        {"WKUIDelegateFlutterApi",
         codecOf({"NSUrlRequestData", "WKFrameInfoData", "WKMediaCaptureTypeData", "WKNavigationActionData",
                  "WKPermissionDecisionData", "WKSecurityOriginData"})},
        {"WKWebViewHostApi",
         codecOf({"AuthenticationChallengeResponse", "NSErrorData", "NSHttpCookieData",
                  "NSHttpCookiePropertyKeyEnumData", "NSKeyValueChangeKeyEnumData",
                  "NSKeyValueObservingOptionsEnumData", "NSUrlRequestData", "ObjectOrIdentifier",
                  "WKAudiovisualMediaTypeEnumData", "WKFrameInfoData", "WKMediaCaptureTypeData",
                  "WKNavigationActionData", "WKNavigationActionPolicyEnumData", "WKPermissionDecisionData",
                  "WKScriptMessageData", "WKSecurityOriginData", "WKUserScriptData",
                  "WKUserScriptInjectionTimeEnumData", "WKWebsiteDataTypeEnumData"})},
    };
    static const auto standard = std::make_shared<const StandardMessageCodec>();
    const auto it = codecs.find(group);
    return it == codecs.end() ? standard : it->second;
}

}  // namespace webview_webkit
