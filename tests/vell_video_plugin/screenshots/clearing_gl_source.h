/*
 * Stands in for a video engine that draws with OpenGL: it fills its target with one opaque colour
 * and counts each callback, so a test can check both the pixels on screen and how often the source
 * was set up, drawn and let go.
 */
#pragma once

#include <QColor>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSize>

#include "toolkit/texture/gl_frame_source.h"

namespace testshots {

// Clears the framebuffer it is given to one colour, and records how it was driven.
class ClearingGlSource : public toolkit::GlFrameSource {
public:
    explicit ClearingGlSource(QColor colour) : m_colour(colour) {}

    void initializeGl(void* (*getProcAddress)(void*, const char*), void* ctx) override {
        ++initialized;
        // Overwritten by each initialisation, so it reflects the latest resolver; the drawing
        // below takes its functions from Qt instead.
        resolvedClear = getProcAddress(ctx, "glClear") != nullptr;
    }
    void renderGl(int fbo, int widthPx, int heightPx) override {
        ++rendered;
        lastSize = {widthPx, heightPx};
        // Needs a current context on this thread, since currentContext() returns null without one.
        auto* gl = QOpenGLContext::currentContext()->functions();
        gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
        gl->glViewport(0, 0, widthPx, heightPx);
        gl->glClearColor(static_cast<float>(m_colour.redF()), static_cast<float>(m_colour.greenF()),
                         static_cast<float>(m_colour.blueF()), 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }
    void releaseGl() override { ++released; }

    int initialized = 0;
    int rendered = 0;
    int released = 0;
    bool resolvedClear = false;
    QSize lastSize;

private:
    QColor m_colour;
};

}  // namespace testshots
