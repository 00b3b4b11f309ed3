/*
 * Translates between resolution levels and the service's clarity ids by scanning one constant
 * table in either direction. An unset or unmatched input gives no value.
 */
#include "pelk_video_paly/model/cloud_video_resolution_level.h"

#include <array>
#include <string_view>
#include <utility>

namespace pelk {
namespace {

// Each level and each id may appear once, because the first match wins. The size must follow the
// number of rows: a spare slot would be filled with Low and an empty id, so levelFromId("") would
// return Low.
constexpr std::array<std::pair<CloudVideoResolutionLevel, std::string_view>, 8> kClarityIds{{
    {CloudVideoResolutionLevel::Low, "low"},
    {CloudVideoResolutionLevel::Normal, "normal"},
    {CloudVideoResolutionLevel::High, "high"},
    {CloudVideoResolutionLevel::Super, "super"},
    {CloudVideoResolutionLevel::TwoK, "2k"},
    {CloudVideoResolutionLevel::FourK, "4k"},
    {CloudVideoResolutionLevel::AI, "ai"},
    {CloudVideoResolutionLevel::DolbyVision, "dolby_vision"},
}};

}  // namespace

std::optional<std::string> CloudVideoResolutionUtils::idFromLevel(
    std::optional<CloudVideoResolutionLevel> level) {
    if (!level) return std::nullopt;
    for (const auto& [candidate, id] : kClarityIds)
        if (candidate == *level) return std::string(id);
    return std::nullopt;
}

std::optional<CloudVideoResolutionLevel> CloudVideoResolutionUtils::levelFromId(
    const std::optional<std::string>& id) {
    if (!id) return std::nullopt;
    for (const auto& [level, candidate] : kClarityIds)
        if (candidate == *id) return level;
    return std::nullopt;
}

}  // namespace pelk
