/*
 * Turns loosely typed JSON into plain values, with a fallback where the input does not fit. The
 * map getters look a key up through one shared function, which yields null for a missing key, and
 * hand the result to the matching reader. Texts that spell numbers go through two hand-written
 * parsers that trim white space first. Encoding and decoding report failure as an empty optional,
 * while the Base64 reader throws. Time differences and second counts saturate at the 64-bit
 * limits.
 */
#include "pelk_video_paly/utils/tools.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <limits>

#include "toolkit/core/errors.h"
#include "toolkit/json/json_parse.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

constexpr auto kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr auto kInt64Min = std::numeric_limits<std::int64_t>::min();

// The fallbacks are handed out by reference, so they are function-local statics that outlive the
// call; being const, no caller can fill them for the others.
const Json& nothing() {
    static const Json value = nullptr;
    return value;
}

const Json& emptyMap() {
    static const Json value = Json::object();
    return value;
}

const Json& emptyList() {
    static const Json value = Json::array();
    return value;
}

// Decodes one UTF-8 code point starting at `s[i]`; returns its length, or 0 when
// the bytes there are not a well-formed sequence.
std::size_t codePointAt(std::string_view s, std::size_t i, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    std::size_t len = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        out = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        out = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        out = b0 & 0x07;
    } else {
        return 0;
    }
    // The announced length is checked before the continuation bytes are read, so a sequence cut
    // off at the end of the text is refused rather than read past.
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        out = (out << 6) | (b & 0x3F);
    }
    return len;
}

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

// Trims the white space that number parsing ignores (ASCII and Unicode spaces).
std::string_view trimSpace(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        char32_t c = 0;
        const auto len = codePointAt(s, begin, c);
        if (len == 0 || !isWhiteSpace(c)) break;
        begin += len;
    }
    std::size_t end = s.size();
    while (end > begin) {
        // Step back to the start of the last code point.
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        char32_t c = 0;
        const auto len = codePointAt(s, start, c);
        // The decoded length must reach exactly to the end: stray continuation bytes behind a
        // complete character make it fall short, and trimming stops there.
        if (len == 0 || start + len != end || !isWhiteSpace(c)) break;
        end = start;
    }
    return s.substr(begin, end - begin);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a decimal text in three steps: strip the sign, check the spelling by hand, then convert.
// The check comes first because from_chars also takes spellings such as "inf" and stops quietly at
// trailing text. ".5" and "5." pass, "." and "1e" do not.
std::optional<double> parseRealText(std::string_view text) {
    auto s = trimSpace(text);
    bool negative = false;
    // The sign is taken off here because from_chars refuses a leading plus. A second sign, as in
    // "--5", finds no digit below and fails.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity") {
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    // The standard decimal form only: digits, optional fraction, optional exponent.
    std::size_t i = 0;
    std::size_t intDigits = 0;
    std::size_t fracDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++intDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++fracDigits;
    }
    if (intDigits + fracDigits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;

    double value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large reads as an infinity, too small as zero (as a decoder would).
        const std::string str(s);
        // from_chars leaves the value unchanged when out of range, so strtod supplies it, from a
        // copy because it needs a terminating zero. "1e999" becomes infinity.
        value = std::strtod(str.c_str(), nullptr);
    } else if (ec != std::errc() || ptr != s.data() + s.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// The display text of a real: shortest form that reads back, always with a fraction.
std::string realText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return Json(v).dump();
}

// Copies, dumps and walks of a value recurse once per level. Text read from outside is
// bounded at parsing already; values built in the process are held to the same bound
// before such a walk, and read as the lenient fallback past it.
bool tooDeep(const Json& value) {
    return toolkit::nestsDeeperThan(value, toolkit::JsonLimits{}.maxDepth);
}

// A dump writes a non-finite number as null without an error, so the encoder has to ask here
// first. This recurses once per level, so the depth check must come before it.
bool isFiniteEverywhere(const Json& value) {
    if (value.is_number_float()) return std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const auto& item : value) {
            if (!isFiniteEverywhere(item)) return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::int64_t> Tools::tryParseInt(std::string_view text) {
    auto s = trimSpace(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    // "0x" without a digit does not enter here; it goes to the decimal loop and fails at the "x".
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        // Hexadecimal: up to 64 bits, read as the two's complement 64-bit value.
        std::uint64_t u = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const int d = hexDigit(s[i]);
            if (d < 0) return std::nullopt;
            // The top four bits must still be free before the shift. Leading zeros do not count,
            // so more than 16 digits can be valid.
            if (u > (std::numeric_limits<std::uint64_t>::max() >> 4)) return std::nullopt;
            u = (u << 4) | static_cast<std::uint64_t>(d);
        }
        const auto v = static_cast<std::int64_t>(u);
        // Negating in unsigned arithmetic wraps instead of overflowing. "0xFFFFFFFFFFFFFFFF" reads
        // as -1, and with a minus in front as 1.
        return negative ? static_cast<std::int64_t>(0 - u) : v;
    }
    std::uint64_t u = 0;
    for (char c : s) {
        if (!isDigit(c)) return std::nullopt;
        const auto d = static_cast<std::uint64_t>(c - '0');
        // Tests u * 10 + d against the limit before computing it, since a wrapped product would
        // look like a valid smaller number.
        if (u > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return std::nullopt;
        u = u * 10 + d;
    }
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        // The negative range reaches one further than the positive. The magnitude
        // 9223372036854775808 has no positive 64-bit counterpart to negate, so the minimum is
        // returned directly.
        if (u > kMax + 1) return std::nullopt;
        return u == kMax + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(u);
    }
    if (u > kMax) return std::nullopt;
    return static_cast<std::int64_t>(u);
}

std::string Tools::parseString(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            return {};
        case Json::value_t::string:
            return value.get_ref<const std::string&>();
        case Json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case Json::value_t::number_float:
            return realText(value.get<double>());
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        default:
            // Maps and lists become their JSON text. The depth is checked first because the dump
            // recurses and running out of stack cannot be caught.
            if (tooDeep(value)) return {};
            try {
                // With the replace handler, bytes that are not UTF-8 become replacement characters
                // instead of making the dump throw.
                return value.dump(-1, ' ', false, Json::error_handler_t::replace);
            } catch (...) {
                return {};
            }
    }
}

std::int64_t Tools::parseInt(const Json& value) {
    if (value.is_number_integer()) {
        // An unsigned number also answers yes to is_number_integer, so it is told apart here and
        // capped before the cast could turn it negative.
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
            return u > kMax ? kInt64Max : static_cast<std::int64_t>(u);
        }
        return value.get<std::int64_t>();
    }
    // A text follows stricter rules than a number: "12.7" gives 0 where the number 12.7 gives 12,
    // and a text out of range gives 0 instead of saturating.
    if (value.is_string()) return tryParseInt(value.get_ref<const std::string&>()).value_or(0);
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isnan(d)) return 0;
        // Beyond the 64-bit range the value saturates.
        if (d >= 9223372036854775807.0) return kInt64Max;
        // As a double, the upper bound above is 2^63, so whatever passes both tests fits the cast
        // below, which would otherwise be undefined.
        if (d <= -9223372036854775808.0) return kInt64Min;
        return static_cast<std::int64_t>(std::trunc(d));
    }
    return 0;
}

// The default serves kinds that are neither number nor text, such as null or a boolean. A text
// that does not parse gives 0.0 even when a default is passed.
double Tools::parseDouble(const Json& value, std::optional<double> defValue) {
    if (value.is_number_float()) return value.get<double>();
    if (value.is_string()) return parseRealText(value.get_ref<const std::string&>()).value_or(0.0);
    if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<double>(value.get<std::int64_t>());
    return defValue.value_or(0.0);
}

// The default is reached by null, maps, lists and also reals, so 1.0 does not count as true by
// itself. Any text decides for itself: "no" is false even with a default of true.
bool Tools::parseBool(const Json& value, std::optional<bool> defValue) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() == 1;
    if (value.is_number_integer()) return value.get<std::int64_t>() == 1;
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        static const char* const kTrue[] = {"t", "T", "true", "True", "TRUE", "y", "Y", "yes", "Yes", "YES"};
        for (const char* t : kTrue) {
            if (s == t) return true;
        }
        // No non-ASCII letter lower-cases into these letters, so ASCII folding suffices.
        if (s.size() == 7) {
            std::string lower = s;
            for (auto& c : lower) {
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            }
            if (lower == "success") return true;
        }
        // Goes by the integer the text spells, so "1", " 01 " and "0x1" are all true. An
        // unreadable text is an empty optional, which differs from 1.
        return tryParseInt(s) == std::optional<std::int64_t>(1);
    }
    return defValue.value_or(false);
}

// The result may refer to the argument itself, so it must not be kept longer than the argument
// lives. The same holds for parseList, at and getList.
const Json& Tools::parseMap(const Json& value) {
    return value.is_object() ? value : emptyMap();
}

Json Tools::parseJsonMap(const Json& value) {
    // Decoded maps have text keys already, so the conversion is a copy in key order.
    Json result = Json::object();
    // The depth test precedes the copy, because copying nested items recurses too.
    if (!value.is_object() || tooDeep(value)) return result;
    try {
        for (const auto& [key, item] : value.items()) result[key] = item;
    } catch (...) {
        return Json::object();
    }
    return result;
}

const Json& Tools::parseList(const Json& value) {
    return value.is_array() ? value : emptyList();
}

std::vector<std::string> Tools::parseStringList(const Json& value) {
    std::vector<std::string> out;
    if (!value.is_array()) return out;
    out.reserve(value.size());
    // Every item keeps its place: [1, null, "a"] gives "1", "" and "a".
    for (const auto& item : value) out.push_back(parseString(item));
    return out;
}

// Lookups can be chained without checks in between, since a missing step yields null and a lookup
// in null yields null again. Using find leaves the map as it is.
const Json& ToolsExt::at(const Json& map, const std::string& key) {
    if (!map.is_object()) return nothing();
    auto it = map.find(key);
    return it == map.end() ? nothing() : *it;
}

std::string ToolsExt::getString(const Json& map, const std::string& key) {
    return Tools::parseString(at(map, key));
}

std::int64_t ToolsExt::getInt(const Json& map, const std::string& key) {
    return Tools::parseInt(at(map, key));
}

bool ToolsExt::getBool(const Json& map, const std::string& key) {
    return Tools::parseBool(at(map, key));
}

// A missing key arrives at the reader as null, which is what brings the default into play.
double ToolsExt::getDouble(const Json& map, const std::string& key, std::optional<double> defValue) {
    return Tools::parseDouble(at(map, key), defValue);
}

const Json& ToolsExt::getList(const Json& map, const std::string& key) {
    return Tools::parseList(at(map, key));
}

// Unlike getList this returns a copy, which stays valid after the source map is gone.
Json ToolsExt::getJsonMap(const Json& map, const std::string& key) {
    return Tools::parseJsonMap(at(map, key));
}

bool isJsonKind(const Json& value, JsonKind kind) {
    switch (kind) {
        case JsonKind::any:
            return true;
        case JsonKind::map:
            return value.is_object();
        case JsonKind::list:
            return value.is_array();
        case JsonKind::text:
            return value.is_string();
        case JsonKind::integer:
            // True for signed and unsigned integers alike; 1.0 counts as a real.
            return value.is_number_integer();
        case JsonKind::real:
            return value.is_number_float();
        case JsonKind::boolean:
            return value.is_boolean();
    }
    return false;
}

std::optional<Json> tryJSONDecode(const std::string& text, JsonKind expected) {
    Json decoded;
    try {
        decoded = toolkit::parseJson(text);
    } catch (const std::exception& e) {
        toolkit::detach(
            DovrConsole::error(std::string("json decode err: ") + e.what() + "\njsonstr:" + text));
        return std::nullopt;
    }
    // The text "null" decodes without error but still gives nothing, even when any kind is
    // accepted.
    if (decoded.is_null() || !isJsonKind(decoded, expected)) return std::nullopt;
    return decoded;
}

std::optional<std::string> tryJSONEncode(const Json& value) {
    try {
        // Depth comes first because both the finiteness check and the dump recurse. Throwing
        // inside the try sends these refusals through the same handler as a failed dump, for
        // example over text that is not UTF-8; parseString replaces such bytes instead.
        if (tooDeep(value)) throw toolkit::FormatError("value nested too deep");
        // JSON has no text for NaN or the infinities: such a value cannot be encoded.
        if (!isFiniteEverywhere(value)) throw toolkit::FormatError("non-finite number");
        return value.dump();
    } catch (const std::exception& e) {
        toolkit::detach(DovrConsole::error(std::string("json encode ") + e.what()));
        return std::nullopt;
    }
}

bool StringUtils::equalsIgnoreCase(const std::string& a, const std::optional<std::string>& b) {
    // An absent text equals nothing, not even the empty text.
    if (!b) return false;
    return QString::fromStdString(a).toLower() == QString::fromStdString(*b).toLower();
}

std::string StringUtils::base64Decode(const std::string& text) {
    const QByteArray input = QByteArray::fromStdString(text);
    // Both alphabets are accepted, as long as one text uses only one of them.
    const bool urlSafe = input.contains('-') || input.contains('_');
    // One "-" or "_" selects the URL alphabet for the whole text, so a "+" or "/" beside it aborts
    // the decoding instead of being skipped.
    const auto options = (urlSafe ? QByteArray::Base64UrlEncoding : QByteArray::Base64Encoding) |
                         QByteArray::AbortOnBase64DecodingErrors;
    const auto result = QByteArray::fromBase64Encoding(input, options);
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok) {
        throw toolkit::FormatError("Invalid Base64 text");
    }
    const QByteArray& bytes = result.decoded;
    // Decoding serves as a check of the bytes. Stateless makes a sequence cut off at the end an
    // error instead of holding it back for a further call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    (void)decoded;
    if (decoder.hasError()) throw toolkit::FormatError("Invalid UTF-8 bytes");
    // The original bytes are returned, not the decoded text converted back.
    return bytes.toStdString();
}

// Both console methods finish at once and drop their arguments, so awaiting or detaching them has
// no visible effect.
toolkit::Task<void> DovrConsole::info(const std::string&, const std::optional<std::string>&) {
    co_return;
}

toolkit::Task<void> DovrConsole::error(const std::string&, bool, const std::optional<std::string>&) {
    co_return;
}

std::int64_t second(std::int64_t n) {
    std::int64_t ms = 0;
    // The sign of the input tells which way the product overflowed.
    if (__builtin_mul_overflow(n, 1000, &ms)) return n < 0 ? kInt64Min : kInt64Max;
    return ms;
}

std::int64_t cost(std::int64_t startMs) {
    std::int64_t elapsed = 0;
    if (__builtin_sub_overflow(toolkit::Clock::nowMs(), startMs, &elapsed)) {
        // Subtracting a negative start can only overflow upward, and a positive one only downward,
        // so the sign of the start picks the limit.
        return startMs < 0 ? kInt64Max : kInt64Min;
    }
    return elapsed;
}

}  // namespace pelk
