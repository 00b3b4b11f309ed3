#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/async/task.h"
#include "toolkit/json/json_fwd.h"

namespace pelk {

using toolkit::Json;

// Forgiving readers of decoded JSON: each maps every possible input to a value of its
// own result kind and never throws. "Nothing" is an absent key or JSON null.
struct Tools {
    static std::string parseString(const Json& value);
    static std::int64_t parseInt(const Json& value);
    static double parseDouble(const Json& value, std::optional<double> defValue = std::nullopt);
    static bool parseBool(const Json& value, std::optional<bool> defValue = std::nullopt);
    // The very value when it is a map, else a shared empty map.
    static const Json& parseMap(const Json& value);
    // A new map with text keys (a copy of a map, else empty).
    static Json parseJsonMap(const Json& value);
    // The very value when it is a list, else a shared empty list.
    static const Json& parseList(const Json& value);
    static std::vector<std::string> parseStringList(const Json& value);

    // The integer a text spells (the text rules of parseInt), or nothing.
    static std::optional<std::int64_t> tryParseInt(std::string_view text);
};

// Getters on a map: the matching reader applied to the value at the key (an absent
// key, or a value that is not a map, reads as nothing).
struct ToolsExt {
    static std::string getString(const Json& map, const std::string& key);
    static std::int64_t getInt(const Json& map, const std::string& key);
    static bool getBool(const Json& map, const std::string& key);
    static double getDouble(const Json& map, const std::string& key,
                            std::optional<double> defValue = std::nullopt);
    static const Json& getList(const Json& map, const std::string& key);
    static Json getJsonMap(const Json& map, const std::string& key);
    // The value at the key, or null when absent (or `map` is not a map).
    static const Json& at(const Json& map, const std::string& key);
};

// The kind of value a caller expects from tryJSONDecode.
enum class JsonKind { any, map, list, text, integer, real, boolean };
// Whether a value is of a kind (integer and real kept apart; `any` matches everything).
bool isJsonKind(const Json& value, JsonKind kind);

// The decoded value when it is of the expected kind; nothing otherwise. Never throws.
std::optional<Json> tryJSONDecode(const std::string& text, JsonKind expected = JsonKind::any);
// The JSON text of a value; nothing when it cannot be encoded. Never throws.
std::optional<std::string> tryJSONEncode(const Json& value);

struct StringUtils {
    static bool equalsIgnoreCase(const std::string& a, const std::optional<std::string>& b);
    // Throws toolkit::FormatError for text that is not Base64 or bytes that are not UTF-8.
    static std::string base64Decode(const std::string& text);
};

// Developer diagnostics only: writes nothing in a delivered build.
struct DovrConsole {
    [[nodiscard]] static toolkit::Task<void> info(const std::string& message,
                                                  const std::optional<std::string>& tag = std::nullopt);
    [[nodiscard]] static toolkit::Task<void> error(const std::string& message, bool outputStack = true,
                                                   const std::optional<std::string>& tag = std::nullopt);
};

// Durations are plain milliseconds here.
inline std::int64_t milliSecond(std::int64_t n) {
    return n;
}
// Counts of seconds often come from replies: one past the range saturates.
std::int64_t second(std::int64_t n);
// Milliseconds from `startMs` (epoch ms) to now; negative for a point in the future.
// Saturates for a point outside the range.
std::int64_t cost(std::int64_t startMs);

}  // namespace pelk
