#pragma once

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSize>
#include <memory>

namespace plugins::mpv {

// Where a core draws with OpenGL: a context of the player's own, sharing its objects
// with the views' contexts, and a framebuffer the size of the picture. The core's
// renderer is bound to this context for its whole life, so views can come and go, move
// between windows or be several at once without the renderer ever being replaced
// (replacing it takes mpv's video output down, which ends a file without sound).
//
// UI thread only. Every call leaves no context current.
class GlTarget {
public:
    // None when this process cannot share GL objects between contexts.
    static std::unique_ptr<GlTarget> create();
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // For mpv's renderer, made with this context current.
    static void* resolve(void* self, const char* name);

    // Runs `draw` with this context current, giving it the framebuffer to draw into
    // (resized to `size` first), and marks the frame ready for views. False when the
    // context could not be made current.
    template <typename Draw>
    bool renderFrame(QSize size, Draw&& draw) {
        if (!begin(size)) return false;
        draw(static_cast<int>(m_frame->handle()));
        end();
        return true;
    }
    // Runs `work` with this context current (freeing what was made in it).
    template <typename Work>
    void withContext(Work&& work) {
        const bool current = m_context.makeCurrent(&m_surface);
        work();
        if (current) m_context.doneCurrent();
    }

    // The newest frame, for a view's context: 0 before the first. Waits (on the GPU)
    // for its drawing to end before the caller samples it.
    unsigned frameTexture() const;
    QSize frameSize() const { return m_frame ? m_frame->size() : QSize(); }
    void waitForFrame() const;

private:
    GlTarget() = default;
    bool begin(QSize size);
    void end();
    void dropFence();

    QOpenGLContext m_context;
    QOffscreenSurface m_surface;
    std::unique_ptr<QOpenGLFramebufferObject> m_frame;
    bool m_ready = false;
    // Between contexts a frame is ready when the GPU says so; without fences the
    // producer waits for it to finish instead.
    bool m_fences = false;
    void* m_fence = nullptr;
};

}  // namespace plugins::mpv
