#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "pelk_video_paly/model/json_field.h"
#include "pelk_video_paly/model/json_number.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/json/json.h"

// Cloud reply records described once, as a table of (wire key, member), from which both
// their reading and their writing follow. The kind of a key follows from its member:
//   optional<text | integer | real | boolean | Number>  strict; absent or null is no value,
//                                                       written back as null;
//   optional<Record>, optional<vector<Record>>          strict; left out when absent;
//   Record, vector<Record>, vector<int64_t>             strict and required (unless orDefault);
// and `custom` entries read a key by a rule of their own (the lenient keys).
namespace pelk::json_record {

using toolkit::Json;

template <class Record>
struct Field {
    std::function<void(const Json& object, Record& record)> read;
    std::function<void(const Record& record, Json& object)> write;  // empty: never written
};

template <class Record>
struct Table {
    const char* name;  // names the record when the value is not an object
    std::vector<Field<Record>> fields;
    // Set when the service's key order is not the order of the fields; it then names
    // every key written, in order.
    std::vector<std::string> keyOrder = {};
};

namespace detail {

// The kind of a member: what an optional holds, else the member's own type.
template <class T>
struct Unwrap {
    using Type = T;
    static constexpr bool kOptional = false;
};
template <class T>
struct Unwrap<std::optional<T>> {
    using Type = T;
    static constexpr bool kOptional = true;
};
template <class T>
concept Optional = Unwrap<T>::kOptional;
template <class T>
using KindOf = typename Unwrap<T>::Type;

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
concept Nested = requires(const Json& json, const T& value) {
    { T::fromJson(json) } -> std::same_as<T>;
    { value.toJson() } -> std::same_as<Json>;
};

template <class T>
concept RecordList = IsVector<T>::value && Nested<typename T::value_type>;
template <class T>
concept IntegerList = std::is_same_v<T, std::vector<std::int64_t>>;
template <class T>
concept Scalar = std::is_same_v<T, std::string> || std::is_same_v<T, std::int64_t> ||
    std::is_same_v<T, double> || std::is_same_v<T, bool> || std::is_same_v<T, Number>;
// The kinds a key can be read as strictly; any other member needs custom().
template <class T>
concept Strict = Scalar<T> || Nested<T> || RecordList<T> || IntegerList<T>;

// The strict reading of a value of kind T at the key: nothing when absent or null.
template <Strict T>
std::optional<T> readStrict(const Json& object, const std::string& key) {
    if constexpr (std::is_same_v<T, std::string>)
        return json_field::text(object, key);
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return json_field::integer(object, key);
    else if constexpr (std::is_same_v<T, double>)
        return json_field::real(object, key);
    else if constexpr (std::is_same_v<T, bool>)
        return json_field::boolean(object, key);
    else if constexpr (std::is_same_v<T, Number>)
        return json_field::number(object, key);
    else if constexpr (Nested<T>)
        return json_field::record<T>(object, key);
    else if constexpr (RecordList<T>)
        return json_field::recordList<typename T::value_type>(object, key);
    else
        return json_field::integerList(object, key);
}

template <class T>
constexpr const char* kindName() {
    if constexpr (Nested<T>)
        return "object";
    else if constexpr (IsVector<T>::value)
        return "array";
    else
        return "value";
}

template <class T>
concept Writable = Strict<T> || std::is_constructible_v<Json, const T&>;

template <class T>
Json writeValue(const T& value) {
    if constexpr (Nested<T>)
        return value.toJson();
    else if constexpr (RecordList<T>)
        return json_field::writeList(value);
    else if constexpr (std::is_same_v<T, Number>)
        return std::visit([](auto number) { return Json(number); }, value);
    else
        return Json(value);
}

}  // namespace detail

// One table entry under construction; it becomes a Field of the record (or of a record
// derived from the member's class) where the table is built.
template <class Class, class Member>
class FieldSpec {
public:
    // Whether the member has a strict reading of its own; otherwise only custom() reads it.
    static constexpr bool kStrict = detail::Strict<detail::KindOf<Member>>;

    using CustomRead = std::function<Member(const Json& value)>;

    FieldSpec(std::string key, Member Class::*member, CustomRead custom = {})
        : m_key(std::move(key)), m_member(member), m_custom(std::move(custom)) {}

    // An optional member the record cannot do without: absent or null is a TypeError.
    FieldSpec required() const { return with(&FieldSpec::m_required); }
    // Absent or null reads as the member kind's empty value instead.
    FieldSpec orDefault() const { return with(&FieldSpec::m_orDefault); }
    // An absent record or list is written as null rather than left out.
    FieldSpec nullWhenAbsent() const { return with(&FieldSpec::m_nullWhenAbsent); }
    // Read, but never written back.
    FieldSpec readOnly() const { return with(&FieldSpec::m_readOnly); }
    // Read only when the record read so far passes `condition`; otherwise left empty.
    FieldSpec onlyIf(std::function<bool(const Class&)> condition) const {
        FieldSpec copy = *this;
        copy.m_condition = std::move(condition);
        return copy;
    }

    template <class Record>
    requires std::derived_from<Record, Class>
    operator Field<Record>() const {
        Field<Record> field;
        field.read = [spec = *this](const Json& object, Record& record) {
            if (!spec.m_condition || spec.m_condition(record)) record.*spec.m_member = spec.read(object);
        };
        if constexpr (detail::Writable<detail::KindOf<Member>>) {
            if (!m_readOnly)
                field.write = [spec = *this](const Record& record, Json& object) {
                    spec.write(record.*spec.m_member, object);
                };
        }
        return field;
    }

private:
    FieldSpec with(bool FieldSpec::*flag) const {
        FieldSpec copy = *this;
        copy.*flag = true;
        return copy;
    }

    Member read(const Json& object) const {
        if constexpr (kStrict) {
            if (!m_custom) return readStrict(object);
        }
        return m_custom(ToolsExt::at(object, m_key));
    }

    Member readStrict(const Json& object) const {
        if constexpr (detail::Optional<Member>) {
            using Value = detail::KindOf<Member>;
            auto value = detail::readStrict<Value>(object, m_key);
            if (!value && m_orDefault) return Value{};
            if (!value && m_required) json_field::throwMissing(m_key, detail::kindName<Value>());
            return value;
        } else {
            auto value = detail::readStrict<Member>(object, m_key);
            if (value) return *std::move(value);
            if (!m_orDefault) json_field::throwMissing(m_key, detail::kindName<Member>());
            return Member{};
        }
    }

    void write(const Member& value, Json& object) const {
        if constexpr (detail::Optional<Member>) {
            // Absent values are written as null; absent records and lists only when asked.
            if (value)
                object[m_key] = detail::writeValue(*value);
            else if (detail::Scalar<detail::KindOf<Member>> || m_nullWhenAbsent)
                object[m_key] = nullptr;
        } else {
            object[m_key] = detail::writeValue(value);
        }
    }

    std::string m_key;
    Member Class::*m_member;
    CustomRead m_custom;
    std::function<bool(const Class&)> m_condition;
    bool m_required = false;
    bool m_orDefault = false;
    bool m_nullWhenAbsent = false;
    bool m_readOnly = false;
};

template <class Class, class Member>
FieldSpec<Class, Member> field(std::string key, Member Class::*member) {
    static_assert(FieldSpec<Class, Member>::kStrict, "no strict reading for this kind: use custom()");
    return {std::move(key), member};
}

// A key read by a rule of its own, given the value at the key (null when absent).
// Written back by its member kind, unless readOnly.
template <class Class, class Member>
FieldSpec<Class, Member> custom(std::string key, Member Class::*member,
                                std::type_identity_t<std::function<Member(const Json&)>> read) {
    return {std::move(key), member, std::move(read)};
}

// The keys of a base record, read and written by its own table, in its place in this one.
template <class Base>
struct BaseSpec {
    template <class Record>
    requires std::derived_from<Record, Base>
    operator Field<Record>() const {
        return {
            .read = [](const Json& object,
                       Record& record) { static_cast<Base&>(record) = Base::fromJson(object); },
            .write = [](const Record& record,
                        Json& object) { object.update(static_cast<const Base&>(record).toJson()); },
        };
    }
};

template <class Base>
BaseSpec<Base> base() {
    return {};
}

// Throws toolkit::TypeError when `json` is not an object or a key is of a wrong kind.
template <class Record>
Record readRecord(const Json& json, const Table<Record>& table) {
    json_field::requireObject(json, table.name);
    Record record{};
    for (const Field<Record>& field : table.fields) field.read(json, record);
    return record;
}

template <class Record>
Json writeRecord(const Record& record, const Table<Record>& table) {
    Json object = Json::object();
    for (const Field<Record>& field : table.fields)
        if (field.write) field.write(record, object);
    if (table.keyOrder.empty()) return object;
    Json ordered = Json::object();
    for (const std::string& key : table.keyOrder) ordered[key] = std::move(object[key]);
    return ordered;
}

}  // namespace pelk::json_record
