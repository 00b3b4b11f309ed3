#pragma once

#include <optional>
#include <string>

#include "toolkit/json/json.h"

namespace vell {

// The danmaku display settings shared by every player.
struct BarrageShowConfig {
    std::optional<double> alpha;
    std::optional<double> fontSize;
    std::optional<double> areaRatio;
    std::optional<double> speed;

    static BarrageShowConfig makeDefault() { return {0.85, 16.0, 0.4, 1.0}; }
    // Every field storage left empty filled from makeDefault; none gives the defaults.
    static BarrageShowConfig withDefaults(const std::optional<BarrageShowConfig>& config);
    // Absent or null members stay empty; a member of another kind throws TypeError.
    static BarrageShowConfig fromJson(const toolkit::Json& json);
    toolkit::Json toJson() const;
    std::string toString() const;
    bool operator==(const BarrageShowConfig&) const = default;
};

}  // namespace vell
