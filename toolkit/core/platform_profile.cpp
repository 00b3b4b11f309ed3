#include "toolkit/core/platform_profile.h"

namespace toolkit {

PlatformProfile profileOf(Platform p) {
    switch (p) {
        case Platform::windows:
            return {Flavour::windows, Flavour::windows, Flavour::windows, true, Flavour::windows};
        case Platform::macos:
            return {Flavour::macos, Flavour::macos, Flavour::macos, false, Flavour::macos};
        case Platform::linux:
            // Window behaviour as on Windows (shown, focused, own chrome); HDR and timing
            // as on macOS, whose paths need no Windows-only service; text weights as on
            // Windows, whose fonts are the ones drawn here.
            return {Flavour::windows, Flavour::macos, Flavour::macos, false, Flavour::windows};
    }
    return profileOf(Platform::linux);
}

PlatformProfile platformProfile() {
    return profileOf(platform());
}

}  // namespace toolkit
