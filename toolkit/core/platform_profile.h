#pragma once

#include "toolkit/core/platform.h"

namespace toolkit {

// Which system's behaviour a kind of platform branch follows. Linux has no branch of
// its own: it borrows, per kind, the one that works there.
enum class Flavour { windows, macos };

struct PlatformProfile {
    // Frameless with our own buttons (Windows), or the system's title bar (macOS).
    Flavour windowChrome;
    // How HDR video is detected and shown.
    Flavour hdr;
    // Report delays and start-up timing.
    Flavour timing;
    // The pointer can be put back where it was (a real Windows desktop only).
    bool cursorWarp;
    // Text weights of labels drawn heavier on macOS (the courseware's start times).
    Flavour textWeight = Flavour::windows;

    bool operator==(const PlatformProfile&) const = default;
};

// The profile of `platform()`: a branch reads the flavour of its kind, never the
// platform itself, so Linux takes the same path everywhere for one kind.
PlatformProfile platformProfile();
PlatformProfile profileOf(Platform p);

}  // namespace toolkit
