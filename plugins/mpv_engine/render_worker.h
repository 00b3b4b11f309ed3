#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

#include <QImage>
#include <QOffscreenSurface>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plugins/mpv_engine/gl_target.h"

namespace plugins::mpv {

// A pixel layout mpv's software renderer writes, and the image format it makes.
struct SoftwareFormat {
    const char* mpvName;
    QImage::Format imageFormat;
};

// Draws a core's frames on a thread of its own, so that neither making the GL context,
// nor a large picture, nor the first frame's shader compilation ever holds up the UI
// thread. With OpenGL the frames land in a GlTarget that views read; in software they
// are published to the texture registry as images.
class RenderWorker {
public:
    // Called on the UI thread once the renderer is made (true) or could not be (false);
    // the core may load a file only after that. It may come after the worker is gone.
    using Ready = std::function<void(bool made)>;

    // Starts the thread, which makes mpv's renderer: OpenGL when `gl` and the process can
    // share contexts, software otherwise. The core runs `firstCommand` (its loadfile) from
    // the render thread the moment the renderer is made, so that the file starts opening
    // without waiting for the UI thread. UI thread; returns at once.
    static std::unique_ptr<RenderWorker> start(mpv_handle* core, std::int64_t textureId, bool gl,
                                               std::vector<std::string> firstCommand, Ready ready);
    // UI thread, after stop().
    ~RenderWorker();
    RenderWorker(const RenderWorker&) = delete;
    RenderWorker& operator=(const RenderWorker&) = delete;

    // The picture's size, as the core reports it; frames are drawn at it unless a view
    // asked for another. Any thread.
    void setPictureSize(int width, int height);
    // The size, in device pixels, views show the picture at (none for the picture's
    // own): drawn at that size, a GL frame is copied 1:1 instead of scaled once more,
    // which is a whole pass over the frame less where GL runs on the processor, and no
    // frame of a huge picture takes more memory than the view shows. Any thread.
    void setViewSize(QSize size);
    // Where GL frames are for views; none in software or before the renderer is made.
    // UI thread, until the worker is stopped.
    GlTarget* glTarget() const { return m_glReady.load(std::memory_order_acquire) ? m_gl.get() : nullptr; }

    // Frees mpv's renderer on the render thread and waits for the thread to end; the core
    // may be destroyed after. Any thread but the render thread.
    void stop();

private:
    RenderWorker(mpv_handle* core, std::int64_t textureId, std::unique_ptr<QOffscreenSurface> surface,
                 std::vector<std::string> firstCommand);
    void run(const Ready& ready);
    bool createRenderer();
    void renderFrame();
    // mpv's video output waits, up to a fifth of a second, for each frame it hands over
    // to be rendered; a frame that comes before its size is known is rendered to nothing
    // so that playback goes on at once, and drawn again when the size comes.
    void discardFrame();
    void renderSoftwareFrame(int width, int height);
    // The size to draw the current frame at: the view's, or before a view told its size
    // the picture's, no larger than a large screen.
    QSize frameSize() const;
    static void onUpdate(void* self);
    // Hands a frame (a software image, or none for a GL frame) to the texture registry,
    // which lives on the UI thread.
    void deliver(QImage frame);

    mpv_handle* m_core;
    const std::int64_t m_textureId;
    const std::vector<std::string> m_firstCommand;
    // Made and destroyed on the UI thread; used by the render thread.
    std::unique_ptr<QOffscreenSurface> m_surface;
    // Made, used and destroyed on the render thread.
    std::unique_ptr<GlTarget> m_gl;
    std::atomic<bool> m_glReady{false};
    std::unique_ptr<QThread> m_thread;
    mpv_render_context* m_render = nullptr;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_updated = false;
    bool m_stopping = false;
    // mpv says once that a frame is due.
    bool m_frameDue = false;
    // Whether mpv has had a frame at all: until then a redraw would only draw black
    // over the view's own box, and readers would take it for the picture.
    bool m_hadFrame = false;
    // The newest frame on its way to the UI thread: one post at a time carries whatever
    // is newest when it runs. Shared, since a post can outlive the worker.
    struct Mailbox {
        std::mutex mutex;
        QImage frame;
        bool posted = false;
    };
    std::shared_ptr<Mailbox> m_mailbox = std::make_shared<Mailbox>();
    static const SoftwareFormat kWindowFormat;
    static const SoftwareFormat kPortableFormat;
    // Render thread only.
    const SoftwareFormat* m_swFormat = &kWindowFormat;
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    std::atomic<int> m_viewWidth{0};
    std::atomic<int> m_viewHeight{0};
    // A view changed size: the current frame is drawn again at the new one.
    std::atomic<bool> m_redraw{false};
};

}  // namespace plugins::mpv
