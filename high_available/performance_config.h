#pragma once

#include <cstdint>
#include <optional>

namespace ha {

struct PerformanceConfig {
    // Absent counts as enabled.
    std::optional<bool> enabled;
    // How long input must be quiet before a page counts as interactive.
    std::int64_t interactionQuietMs = 1000;

    bool isDisabled() const { return enabled.has_value() && !*enabled; }
};

}  // namespace ha
