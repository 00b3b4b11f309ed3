/*
 * Sets each platform as an override, reads the profile back and compares it with that platform's
 * row. The Linux row mixes flavours: its window chrome follows Windows while HDR and timing follow
 * macOS, so a profile cannot be reduced to one flavour for everything.
 */
#include "toolkit/core/platform_profile.h"

#include <gtest/gtest.h>

using toolkit::Flavour;
using toolkit::Platform;
using toolkit::PlatformProfile;

namespace {

struct ProfileCase {
    Platform platform;
    PlatformProfile expected;
};

class ProfileTable : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileTable, EachPlatformTakesItsFlavourOfEveryKind) {
    // platformProfile() takes no argument, so the platform reaches it only through this override,
    // which has to be set first.
    toolkit::setPlatformForTesting(GetParam().platform);
    const PlatformProfile p = toolkit::platformProfile();
    EXPECT_EQ(p.windowChrome, GetParam().expected.windowChrome);
    EXPECT_EQ(p.hdr, GetParam().expected.hdr);
    EXPECT_EQ(p.timing, GetParam().expected.timing);
    EXPECT_EQ(p.cursorWarp, GetParam().expected.cursorWarp);
}

//                                  chrome            HDR               timing            cursor warp  text
//                                  weight
INSTANTIATE_TEST_SUITE_P(
    Platforms, ProfileTable,
    ::testing::Values(
        ProfileCase{Platform::windows,
                    {Flavour::windows, Flavour::windows, Flavour::windows, true, Flavour::windows}},
        ProfileCase{Platform::macos, {Flavour::macos, Flavour::macos, Flavour::macos, false, Flavour::macos}},
        ProfileCase{Platform::linux,
                    {Flavour::windows, Flavour::macos, Flavour::macos, false, Flavour::windows}}),
    [](const auto& c) { return toolkit::platformName(c.param.platform); });

}  // namespace
