/*
 * Answers with the platform fixed at compile time unless an override is stored. The override is
 * read on each query, so setting it takes effect at once and nullopt brings the native platform
 * back.
 */
#include "toolkit/core/platform.h"

namespace toolkit {
namespace {
std::optional<Platform>& overridden() {
    static std::optional<Platform> value;
    return value;
}

Platform native() {
#if defined(Q_OS_MACOS) || defined(__APPLE__)
    return Platform::macos;
#elif defined(_WIN32)
    return Platform::windows;
#else
    return Platform::linux;
#endif
}
}  // namespace

Platform platform() {
    return overridden().value_or(native());
}

void setPlatformForTesting(std::optional<Platform> p) {
    overridden() = p;
}

std::string platformName(Platform p) {
    switch (p) {
        case Platform::macos:
            return "macos";
        case Platform::windows:
            return "windows";
        case Platform::linux:
            return "linux";
    }
    // Reached only by a value outside the enumerators.
    return "linux";
}

}  // namespace toolkit
