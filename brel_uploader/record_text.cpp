/*
 * Turns JSON values and real numbers into the text that records carry, and trims it by UTF-16
 * length while the text itself stays UTF-8.
 */
#include "brel_uploader/record_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace brel {

std::string realText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // The fixed form writes 45 as "45", so ".0" is added; from 1e21 up the shortest form takes
    // over and gives "1e+21".
    if (value == std::trunc(value) && std::fabs(value) < 1e21) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
        return std::string(buffer, end) + ".0";
    }
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string oneDecimal(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

// Texts come out without the quotes that dump() would put round them.
std::string textOf(const toolkit::Json& value) {
    switch (value.type()) {
        case toolkit::Json::value_t::string:
            return value.get_ref<const std::string&>();
        case toolkit::Json::value_t::number_float:
            return realText(value.get<double>());
        case toolkit::Json::value_t::null:
            return "null";
        default:
            return value.dump();
    }
}

std::string cutText(std::string text, std::size_t maxUnits) {
    // Every UTF-16 unit takes at least one UTF-8 byte.
    if (text.size() <= maxUnits) return text;
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::size_t needed = length == 4 ? 2 : 1;
        // With a limit of 3, "ab" and a four-byte character need 4 units, so the cut falls after
        // "ab".
        if (units + needed > maxUnits) break;
        units += needed;
        i += length;
    }
    // A sequence broken off at the end of the text can carry i past the size; without the minimum,
    // resize() would pad with zero bytes.
    text.resize(std::min(i, text.size()));
    return text;
}

}  // namespace brel
