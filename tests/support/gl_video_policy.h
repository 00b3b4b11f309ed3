#pragma once

#include "toolkit/texture/shared_gl.h"

namespace testenv {

// How video reaches the screen for the life of one test, the automatic choice again
// after it: tests of the OpenGL path run it on the software rasterizer of the virtual
// display, where the automatic choice is images.
class GlVideoPolicyScope {
public:
    explicit GlVideoPolicyScope(toolkit::GlVideoPolicy policy) { toolkit::setGlVideoPolicy(policy); }
    ~GlVideoPolicyScope() { toolkit::setGlVideoPolicy(toolkit::GlVideoPolicy::automatic); }
    GlVideoPolicyScope(const GlVideoPolicyScope&) = delete;
    GlVideoPolicyScope& operator=(const GlVideoPolicyScope&) = delete;
};

}  // namespace testenv
