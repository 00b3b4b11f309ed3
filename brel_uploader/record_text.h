#pragma once

#include <cstddef>
#include <string>

#include "toolkit/json/json.h"

namespace brel {

// Record values travel as text, at most this many UTF-16 code units each.
inline constexpr std::size_t kMaxTextUnits = 5120;

// The value's default text form: texts as they are, whole reals with ".0".
std::string textOf(const toolkit::Json& value);
// A real number in its default text form ("45.0", "12.5").
std::string realText(double value);
// A real with one decimal ("59.9").
std::string oneDecimal(double value);
// The UTF-8 text cut to its first `maxUnits` UTF-16 code units; a character that
// needs two units is kept whole or dropped, never split.
std::string cutText(std::string text, std::size_t maxUnits = kMaxTextUnits);

}  // namespace brel
