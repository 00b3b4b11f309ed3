/*
 * Checks that the listed resolution levels and their clarity ids convert into each other, and that
 * unknown or missing input gives no value.
 */
#include "pelk_video_paly/model/cloud_video_resolution_level.h"

#include <gtest/gtest.h>

namespace pelk {
namespace {

using Level = CloudVideoResolutionLevel;

TEST(CloudVideoResolutionUtils, MapsEveryLevelToItsClarityIdAndBack) {
    const std::pair<Level, const char*> table[] = {
        {Level::Low, "low"},   {Level::Normal, "normal"},
        {Level::High, "high"}, {Level::Super, "super"},
        {Level::TwoK, "2k"},   {Level::FourK, "4k"},
        {Level::AI, "ai"},     {Level::DolbyVision, "dolby_vision"},
    };
    for (const auto& [level, id] : table) {
        EXPECT_EQ(CloudVideoResolutionUtils::idFromLevel(level), id);
        EXPECT_EQ(CloudVideoResolutionUtils::levelFromId(id), level) << id;
    }
}

TEST(CloudVideoResolutionUtils, UnknownOrAbsentGivesNothing) {
    // Matching is exact and case-sensitive: "2k" is an id but "2K" is not. An empty id is treated
    // as unknown, just like "8k", and raises no error.
    for (const char* id : {"2K", "Low", "8k", ""})
        EXPECT_FALSE(CloudVideoResolutionUtils::levelFromId(id)) << id;
    EXPECT_FALSE(CloudVideoResolutionUtils::levelFromId(std::nullopt));
    EXPECT_FALSE(CloudVideoResolutionUtils::idFromLevel(std::nullopt));
}

}  // namespace
}  // namespace pelk
