#include "toolkit/core/platform_profile.h"

namespace toolkit {

PlatformProfile profileOf(Platform p) {
    switch (p) {
        case Platform::windows:
            return {Flavour::windows, Flavour::windows, Flavour::windows, true};
        case Platform::macos:
            return {Flavour::macos, Flavour::macos, Flavour::macos, false};
        case Platform::linux:
            // Window behaviour as on Windows (shown, focused, own chrome); HDR and timing
            // as on macOS, whose paths need no Windows-only service.
            return {Flavour::windows, Flavour::macos, Flavour::macos, false};
    }
    return profileOf(Platform::linux);
}

PlatformProfile platformProfile() {
    return profileOf(platform());
}

}  // namespace toolkit
