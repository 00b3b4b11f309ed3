#pragma once

#include <optional>
#include <string>

namespace toolkit {

enum class Platform { macos, windows, linux };

// The system the window runs on; tests may pretend to be another one.
Platform platform();
void setPlatformForTesting(std::optional<Platform> p);

inline bool isMacOS() {
    return platform() == Platform::macos;
}
inline bool isWindows() {
    return platform() == Platform::windows;
}
inline bool isLinux() {
    return platform() == Platform::linux;
}
inline bool isDesktop() {
    return true;
}

std::string platformName(Platform p);

}  // namespace toolkit
