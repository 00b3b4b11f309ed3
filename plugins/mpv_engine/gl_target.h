#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSize>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace plugins::mpv {

// Where a core draws with OpenGL: a context of the render thread's own, sharing its
// objects with the views' contexts, and three framebuffers the size of the picture. The render
// thread draws into one while the newest finished frame waits in the second and views
// show the third, so neither side ever waits for the other's drawing on the CPU; GPU
// fences order the two contexts' use of each buffer.
//
// The core's renderer is bound to this context for its whole life, so views can come and
// go, move between windows or be several at once without the renderer ever being
// replaced (replacing it takes mpv's video output down, which ends a file without sound).
class GlTarget {
public:
    // A surface for the render thread to make its context current on; made and destroyed
    // on the UI thread. None when this process cannot share GL objects between contexts.
    static std::unique_ptr<QOffscreenSurface> createSurface();
    // On the render thread, which it stays on: a context sharing the views' objects, made
    // current on `surface`. None when it cannot be made or lacks fences.
    static std::unique_ptr<GlTarget> create(QOffscreenSurface& surface);
    // Render thread; frees the GL objects.
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // For mpv's renderer.
    static void* resolve(void* self, const char* name);
    // The framebuffer to draw the next frame into, `size` big.
    int beginFrame(QSize size);
    // The frame drawn since beginFrame is the newest.
    void endFrame();

    // For a view, with its own context current (UI thread): the newest finished frame,
    // texture 0 before the first. The GPU waits for its drawing before the view samples
    // it; call shown() once the view's drawing commands are issued.
    struct Frame {
        unsigned texture = 0;
        QSize size;
    };
    Frame acquire();
    void shown();

private:
    struct Buffer {
        std::unique_ptr<QOpenGLFramebufferObject> fbo;
        // Signalled once the render thread's drawing into it is done.
        void* drawn = nullptr;
        // Signalled once the views' reading from it is done.
        std::vector<void*> read;
    };

    GlTarget() = default;
    void deleteFences(Buffer& buffer);

    QOpenGLContext m_context;
    std::array<Buffer, 3> m_buffers;
    std::mutex m_mutex;
    // Which buffer each side has, and whether the waiting one is newer than the shown one.
    std::size_t m_drawing = 0;
    std::size_t m_waiting = 1;
    std::size_t m_showing = 2;
    bool m_fresh = false;
};

}  // namespace plugins::mpv
