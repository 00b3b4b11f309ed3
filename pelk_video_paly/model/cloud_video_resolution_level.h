#pragma once

#include <optional>
#include <string>

namespace pelk {

// Ordered lowest first: the index of a level is its rank.
enum class CloudVideoResolutionLevel { Low, Normal, High, Super, TwoK, FourK, AI, DolbyVision };

// Maps levels to and from the clarity ids the cloud service uses.
struct CloudVideoResolutionUtils {
    static std::optional<std::string> idFromLevel(std::optional<CloudVideoResolutionLevel> level);
    // Exact match only: the service's ids are lower case, anything else is unknown.
    static std::optional<CloudVideoResolutionLevel> levelFromId(const std::optional<std::string>& id);
};

}  // namespace pelk
