#pragma once

#include <cstdint>
#include <variant>

namespace pelk {

// A cloud number kept as it was written: the service sends some measures (durations,
// sizes, frame rates) sometimes as integers and sometimes as reals, and writing a
// record back must not turn one into the other.
using Number = std::variant<std::int64_t, double>;

inline double toDouble(const Number& number) {
    return std::visit([](auto value) { return static_cast<double>(value); }, number);
}

}  // namespace pelk
