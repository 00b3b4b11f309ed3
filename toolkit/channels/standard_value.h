#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace toolkit {

struct StandardValue;

using ValueList = std::vector<StandardValue>;
// Keys may be any value, and the order on the wire is kept.
using ValueMap = std::vector<std::pair<StandardValue, StandardValue>>;
using Bytes = std::vector<std::uint8_t>;

// A value of a type that a codec adds on top of the standard ones: the name of the
// type within that codec and its fields, in wire order. A custom value held as a
// field of another is written as its bare field list, so it appears there as a
// plain ValueList.
struct CustomValue {
    std::string type;
    ValueList fields;
    bool operator==(const CustomValue&) const = default;
};

// Typed number lists keep their element type on the wire.
struct Int32List {
    std::vector<std::int32_t> values;
    bool operator==(const Int32List&) const = default;
};
struct Int64List {
    std::vector<std::int64_t> values;
    bool operator==(const Int64List&) const = default;
};
struct Float32List {
    std::vector<float> values;
    bool operator==(const Float32List&) const = default;
};
struct Float64List {
    std::vector<double> values;
    bool operator==(const Float64List&) const = default;
};

// Any value the standard message codec carries: unlike Json it keeps byte arrays,
// typed lists, non-text map keys and custom values.
struct StandardValue {
    using Variant = std::variant<std::monostate, bool, std::int64_t, double, std::string, Bytes, Int32List,
                                 Int64List, Float32List, Float64List, ValueList, ValueMap, CustomValue>;

    StandardValue() = default;
    StandardValue(std::nullptr_t) {}
    StandardValue(bool b) : value(b) {}
    StandardValue(int i) : value(std::int64_t{i}) {}
    StandardValue(std::int64_t i) : value(i) {}
    StandardValue(double d) : value(d) {}
    StandardValue(const char* s) : value(std::string(s)) {}
    StandardValue(std::string s) : value(std::move(s)) {}
    StandardValue(Bytes b) : value(std::move(b)) {}
    StandardValue(Int32List l) : value(std::move(l)) {}
    StandardValue(Int64List l) : value(std::move(l)) {}
    StandardValue(Float32List l) : value(std::move(l)) {}
    StandardValue(Float64List l) : value(std::move(l)) {}
    StandardValue(ValueList l) : value(std::move(l)) {}
    StandardValue(ValueMap m) : value(std::move(m)) {}
    StandardValue(CustomValue c) : value(std::move(c)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value); }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(value);
    }
    // The held value; TypeError when it is of another kind.
    template <class T>
    const T& as() const;

    bool operator==(const StandardValue& other) const { return value == other.value; }

    Variant value;
};

[[noreturn]] void throwWrongValueKind(const char* wanted);

template <class T>
const T& StandardValue::as() const {
    if (const T* held = std::get_if<T>(&value)) return *held;
    throwWrongValueKind(typeid(T).name());
}

}  // namespace toolkit
