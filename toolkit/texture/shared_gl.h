#pragma once

namespace toolkit {

// Producers that draw with OpenGL do so in contexts of their own, whose textures the
// views' contexts read: the contexts share their objects. Qt only arranges that when
// asked before the application object exists.
void shareGlContexts();

// Whether an OpenGL context can be made current here: a windowing platform with
// OpenGL (never the offscreen platform). UI thread.
bool glAvailable();

// Whether a producer can render in a context of its own that views can read from: a
// windowing platform with OpenGL, and shared contexts asked for in time. The offscreen
// platform never counts, so that frames there stay software images. UI thread.
bool sharedGlAvailable();

}  // namespace toolkit
