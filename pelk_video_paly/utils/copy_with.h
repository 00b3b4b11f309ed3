#pragma once

#include <optional>

namespace pelk {

// The one rule of every update action with optional values: a given value replaces the
// field, an absent one keeps it (so such an update can never clear a field).
template <class T>
void takeIfGiven(T& field, const std::optional<T>& value) {
    if (value) field = *value;
}

template <class T>
void takeIfGiven(std::optional<T>& field, const std::optional<T>& value) {
    if (value) field = value;
}

}  // namespace pelk
