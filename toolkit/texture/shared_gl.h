#pragma once

#include "toolkit/async/task.h"

class QOpenGLContext;

namespace toolkit {

// Producers that draw with OpenGL do so in contexts of their own, whose textures the
// views' contexts read: the contexts share their objects. Asked for once, before the
// application object exists; the context they all share with is made when first needed
// (see sharedGlContext), not while the application starts: on a software rasterizer
// making the first context takes longer than showing the window.
void shareGlContexts();

// The context that producers' and views' contexts share with, made on the first call
// when sharing was asked for on a windowing platform with OpenGL; null otherwise. UI
// thread. A window takes it for its views only if it exists before the window's first
// view that draws with OpenGL does. So two callers make it: the OpenGL probe the window
// runs once it is shown, and every OpenGL view's constructor, for a view made before
// the probe ran (or in a process that never runs it).
QOpenGLContext* sharedGlContext();

// Whether an OpenGL context can be made current here: a windowing platform with
// OpenGL (never the offscreen platform). UI thread; the first call makes a context.
bool glAvailable();

// Whether a producer can render in a context of its own that views can read from: a
// windowing platform with OpenGL, and shared contexts asked for in time. The offscreen
// platform never counts, so that frames there stay software images. UI thread; the
// first call makes a context.
bool sharedGlAvailable();

// Whether video goes to the screen through OpenGL (producers render in shared
// contexts, views draw through them) or as images the producers render in software
// and views paint. OpenGL only pays where a graphics processor runs it: where OpenGL
// is itself a software rasterizer, each of its passes (the producer's render, the
// view's copy, the window's composition of GL and widget layers) is processor work,
// and the whole costs about three times what painting a ready image into the window
// does. Where no OpenGL context can be shared, always images.
enum class GlVideoPolicy {
    // OpenGL when shared contexts work and run on a graphics processor.
    automatic,
    // OpenGL whenever shared contexts work, a software rasterizer too.
    always,
    never,
};
void setGlVideoPolicy(GlVideoPolicy policy);

// Starts finding out, off the UI thread, what OpenGL runs on here: making a context can
// take longer than many frames. Makes the shared context first (on the UI thread), so
// call it once the window is up. At once on platforms without OpenGL. UI thread;
// later calls do nothing.
void probeGl();

// Whether video goes through OpenGL here (see GlVideoPolicy). UI thread; waits for a
// probe still running (one starts when none did).
bool glVideo();
// The same once the probe has ended, without holding the UI thread meanwhile.
[[nodiscard]] Task<bool> awaitGlVideo();

}  // namespace toolkit
