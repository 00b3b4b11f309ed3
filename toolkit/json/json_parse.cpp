/*
 * Runs nlohmann's event parser with a JsonBuilder as its handler, so a text that passes a limit is
 * refused while it is being read, not after the whole value was built.
 */
#include "toolkit/json/json_parse.h"

#include <string>

#include "toolkit/core/errors.h"
#include "toolkit/json/json_builder.h"

namespace toolkit {

Json parseJson(std::string_view text, JsonLimits limits) {
    if (text.size() > limits.maxTextBytes) {
        throw FormatError("JSON text of " + std::to_string(text.size()) + " bytes is longer than " +
                          std::to_string(limits.maxTextBytes) + " bytes");
    }
    JsonBuilder builder(limits);
    const char* begin = text.data();
    // The parser stops with false once a handler call returns false; the builder then holds the
    // reason.
    if (!Json::sax_parse(begin, begin + text.size(), &builder)) {
        throw FormatError(builder.failure().empty() ? "malformed JSON text" : builder.failure());
    }
    return builder.take();
}

std::optional<Json> tryParseJson(std::string_view text, JsonLimits limits) {
    try {
        return parseJson(text, limits);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

bool nestsDeeperThan(const Json& value, std::size_t depth) {
    if (!value.is_structured()) return false;
    // With depth 1, [[1]] reaches its inner array at depth 0 and gives true, while [1] gives
    // false.
    if (depth == 0) return true;
    for (const auto& item : value) {
        if (nestsDeeperThan(item, depth - 1)) return true;
    }
    return false;
}

}  // namespace toolkit
