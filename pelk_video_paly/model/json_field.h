#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pelk_video_paly/model/json_number.h"
#include "toolkit/core/errors.h"
#include "toolkit/json/json.h"

// Strict reading and writing of the keys of cloud reply records. A key that is absent
// or null has no value; a value of another kind is a toolkit::TypeError naming the key,
// which fails the reading of the whole reply: a half-read reply would be played wrong.
namespace pelk::json_field {

using toolkit::Json;

// `value` itself, or a TypeError when it is not an object (`what` names it).
const Json& requireObject(const Json& value, const std::string& what);

std::optional<std::string> text(const Json& object, const std::string& key);
// Only a number written without fraction or exponent, within the signed 64-bit range.
std::optional<std::int64_t> integer(const Json& object, const std::string& key);
// Only a number written with a fraction or exponent: an integer here is a wrong kind.
std::optional<double> real(const Json& object, const std::string& key);
// Any number, kept as the integer or the real it was written as.
std::optional<Number> number(const Json& object, const std::string& key);
std::optional<bool> boolean(const Json& object, const std::string& key);
// The object at the key, left for a record's own reading; null when there is none.
const Json* objectAt(const Json& object, const std::string& key);
// The array at the key; null when there is none.
const Json* arrayAt(const Json& object, const std::string& key);
std::optional<std::vector<std::int64_t>> integerList(const Json& object, const std::string& key);
// The TypeError of a key the record cannot do without, found absent or null.
[[noreturn]] void throwMissing(const std::string& key, const char* expected);

template <class Record>
std::optional<Record> record(const Json& object, const std::string& key) {
    if (const Json* value = objectAt(object, key)) return Record::fromJson(*value);
    return std::nullopt;
}

// Every element must be an object; the list keeps the array order.
template <class Record>
std::optional<std::vector<Record>> recordList(const Json& object, const std::string& key) {
    const Json* array = arrayAt(object, key);
    if (!array) return std::nullopt;
    std::vector<Record> records;
    records.reserve(array->size());
    for (const Json& element : *array)
        records.push_back(Record::fromJson(requireObject(element, key + "[]")));
    return records;
}

template <class Record>
Json writeList(const std::vector<Record>& records) {
    Json array = Json::array();
    for (const Record& element : records) array.push_back(element.toJson());
    return array;
}

}  // namespace pelk::json_field
