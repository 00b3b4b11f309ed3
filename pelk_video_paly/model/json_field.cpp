/*
 * Reads single keys of a JSON object strictly. The typed readers fetch the value through valueAt,
 * return nothing when it gives a null pointer, check the kind and only then convert. Mismatches
 * end in wrongKind, which throws the TypeError and names the key.
 */
#include "pelk_video_paly/model/json_field.h"

#include <limits>

namespace pelk::json_field {
namespace {

// The value at the key, or null for an absent key: both mean "no value".
const Json* valueAt(const Json& object, const std::string& key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    // Points into `object`, as do the results of objectAt and arrayAt, so they must not outlive
    // it.
    return &*it;
}

[[noreturn]] void wrongKind(const std::string& key, const char* expected, const Json& actual) {
    throw toolkit::TypeError("\"" + key + "\": expected " + expected + ", got " + actual.type_name());
}

// The decoder keeps integers above the signed range as unsigned; the records hold
// signed 64-bit integers, so those do not count as integers.
bool isSignedInteger(const Json& value) {
    // Unsigned values are settled here because the general integer test below does not look at the
    // range. 9223372036854775807 passes, 9223372036854775808 does not.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return value.is_number_integer();
}

}  // namespace

const Json& requireObject(const Json& value, const std::string& what) {
    if (!value.is_object()) wrongKind(what, "object", value);
    return value;
}

void throwMissing(const std::string& key, const char* expected) {
    // Passing a null value makes an absent key and a null one give the same message.
    wrongKind(key, expected, Json(nullptr));
}

std::optional<std::string> text(const Json& object, const std::string& key) {
    const Json* value = valueAt(object, key);
    if (!value) return std::nullopt;
    if (!value->is_string()) wrongKind(key, "string", *value);
    return value->get<std::string>();
}

std::optional<std::int64_t> integer(const Json& object, const std::string& key) {
    const Json* value = valueAt(object, key);
    if (!value) return std::nullopt;
    if (!isSignedInteger(*value)) wrongKind(key, "integer", *value);
    return value->get<std::int64_t>();
}

std::optional<double> real(const Json& object, const std::string& key) {
    const Json* value = valueAt(object, key);
    if (!value) return std::nullopt;
    if (!value->is_number_float()) wrongKind(key, "real", *value);
    return value->get<double>();
}

std::optional<Number> number(const Json& object, const std::string& key) {
    const Json* value = valueAt(object, key);
    if (!value) return std::nullopt;
    if (!value->is_number()) wrongKind(key, "number", *value);
    // 3 stays an integer and 3.0 a real. An integer above the signed range is not an error here,
    // unlike in integer(): it falls through to the next line and is kept as a double, which may
    // round it.
    if (isSignedInteger(*value)) return Number{value->get<std::int64_t>()};
    return Number{value->get<double>()};
}

std::optional<bool> boolean(const Json& object, const std::string& key) {
    const Json* value = valueAt(object, key);
    if (!value) return std::nullopt;
    if (!value->is_boolean()) wrongKind(key, "boolean", *value);
    return value->get<bool>();
}

const Json* objectAt(const Json& object, const std::string& key) {
    const Json* value = valueAt(object, key);
    // No value is not a wrong kind: the null pointer passes through for the caller to test.
    if (value && !value->is_object()) wrongKind(key, "object", *value);
    return value;
}

const Json* arrayAt(const Json& object, const std::string& key) {
    const Json* value = valueAt(object, key);
    if (value && !value->is_array()) wrongKind(key, "array", *value);
    return value;
}

std::optional<std::vector<std::int64_t>> integerList(const Json& object, const std::string& key) {
    const Json* array = arrayAt(object, key);
    if (!array) return std::nullopt;
    std::vector<std::int64_t> values;
    values.reserve(array->size());
    for (const Json& element : *array) {
        // One bad element fails the whole list: [1, 2.5] under "ids" throws for "ids[]". A null
        // element throws too, as the rule that null means no value covers only the key itself. An
        // empty array gives an empty list, distinct from no value.
        if (!isSignedInteger(element)) wrongKind(key + "[]", "integer", element);
        values.push_back(element.get<std::int64_t>());
    }
    return values;
}

}  // namespace pelk::json_field
