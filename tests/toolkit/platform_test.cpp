/*
 * Checks the platform queries as detected and under an override. The enum and the yes/no queries
 * must agree on whichever platform was set last, and clearing the override must bring the earlier
 * answer back.
 */
#include "toolkit/core/platform.h"

#include <gtest/gtest.h>

#include <string>

using toolkit::Platform;

namespace {

TEST(Platform, RunsAsLinuxHere) {
#if defined(__linux__)
    EXPECT_EQ(toolkit::platform(), Platform::linux);
    EXPECT_TRUE(toolkit::isLinux());
#endif
    EXPECT_TRUE(toolkit::isDesktop());
}

TEST(Platform, OverrideAndRestore) {
    // Has to be read before the loop, which replaces the answer of platform() on each pass.
    const Platform native = toolkit::platform();
    struct Case {
        Platform platform;
        const char* name;
        bool mac, windows, linux_;
    };
    for (const auto& c : {Case{Platform::macos, "macos", true, false, false},
                          Case{Platform::windows, "windows", false, true, false},
                          Case{Platform::linux, "linux", false, false, true}}) {
        SCOPED_TRACE(c.name);
        toolkit::setPlatformForTesting(c.platform);
        EXPECT_EQ(toolkit::platform(), c.platform);
        EXPECT_EQ(toolkit::isMacOS(), c.mac);
        EXPECT_EQ(toolkit::isWindows(), c.windows);
        EXPECT_EQ(toolkit::isLinux(), c.linux_);
        EXPECT_EQ(toolkit::platformName(c.platform), c.name);
    }
    // An empty optional removes the override instead of naming a platform.
    toolkit::setPlatformForTesting(std::nullopt);
    EXPECT_EQ(toolkit::platform(), native);
}

}  // namespace
