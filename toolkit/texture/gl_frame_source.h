#pragma once

namespace toolkit {

// A producer that can draw its frames straight into a view's OpenGL framebuffer,
// sparing the copy through a QImage. Every call comes on the UI thread with the
// view's GL context current; a source tells the registry about a new frame with
// TextureRegistry::notify so the view repaints.
class GlFrameSource {
public:
    virtual ~GlFrameSource() = default;
    // Once per context, before the first renderGl; the resolver finds GL entry points
    // for the context given.
    virtual void initializeGl(void* (*getProcAddress)(void* ctx, const char* name), void* ctx) = 0;
    // Draws the current frame contain-fitted into the framebuffer, which is sized in
    // device pixels.
    virtual void renderGl(int fbo, int widthPx, int heightPx) = 0;
    // Before the context goes away; initializeGl may follow for a new one.
    virtual void releaseGl() = 0;
};

}  // namespace toolkit
