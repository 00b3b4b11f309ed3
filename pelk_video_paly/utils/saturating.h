#pragma once

#include <cstdint>
#include <limits>

// Arithmetic on numbers read leniently from the service: whatever it sends, the result
// clamps to the 64-bit range instead of overflowing.
namespace pelk {

inline std::int64_t saturatingMultiply(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) == (b < 0) ? std::numeric_limits<std::int64_t>::max()
                              : std::numeric_limits<std::int64_t>::min();
}

}  // namespace pelk
