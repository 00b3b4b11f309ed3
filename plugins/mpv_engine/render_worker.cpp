#include "plugins/mpv_engine/render_worker.h"

#include <mpv/render_gl.h>

#include <QImage>
#include <QLoggingCategory>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "plugins/mpv_engine/mpv_node.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/singletons.h"
#include "toolkit/texture/texture_registry.h"

namespace plugins::mpv {

namespace {

Q_LOGGING_CATEGORY(lcRenderWorker, "pelk.engine.mpv.render")

// Frames drawn before any view told its size fit in this: a large screen.
constexpr QSize kUnshownBound(3840, 2160);

// A software frame buffer as mpv wants it: rows and start aligned to 64 bytes.
constexpr std::size_t kRowAlignment = 64;

}  // namespace

// Software frames are drawn in the layout of the window's own pixels, 32-bit words of
// 0xAARRGGBB, so that painting one at its shown size is a plain copy: mpv fills the
// alpha byte with opaque for a picture without alpha. The portable "rgb0", which every
// software renderer takes, leaves that byte undefined, and Qt converts every pixel of
// it on every paint.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
const SoftwareFormat RenderWorker::kWindowFormat{"bgra", QImage::Format_RGB32};
#else
const SoftwareFormat RenderWorker::kWindowFormat{"argb", QImage::Format_RGB32};
#endif
const SoftwareFormat RenderWorker::kPortableFormat{"rgb0", QImage::Format_RGBX8888};

namespace {

// Renders mpv's frame into a framebuffer of the current context, without waiting for
// the frame's display time.
int renderToFramebuffer(mpv_render_context* render, int framebuffer, int width, int height) {
    mpv_opengl_fbo target{framebuffer, width, height, 0};
    int noWait = 0;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                                 {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &noWait},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    return mpv_render_context_render(render, params);
}

// The same into memory of `stride` bytes a row, in `format`.
int renderToMemory(mpv_render_context* render, const SoftwareFormat& format, void* pixels, int width,
                   int height, std::size_t stride) {
    int size[2] = {width, height};
    int noWait = 0;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                 {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(format.mpvName)},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, pixels},
                                 {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &noWait},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    return mpv_render_context_render(render, params);
}

}  // namespace

std::unique_ptr<RenderWorker> RenderWorker::start(mpv_handle* core, std::int64_t textureId, bool gl,
                                                  std::vector<std::string> firstCommand, Ready ready) {
    std::unique_ptr<RenderWorker> worker(
        new RenderWorker(core, textureId, gl ? GlTarget::createSurface() : nullptr, std::move(firstCommand)));
    worker->m_thread.reset(QThread::create([w = worker.get(), ready = std::move(ready)] { w->run(ready); }));
    worker->m_thread->setObjectName("mpv render");
    worker->m_thread->start();
    return worker;
}

RenderWorker::RenderWorker(mpv_handle* core, std::int64_t textureId,
                           std::unique_ptr<QOffscreenSurface> surface, std::vector<std::string> firstCommand)
    : m_core(core),
      m_textureId(textureId),
      m_firstCommand(std::move(firstCommand)),
      m_surface(std::move(surface)) {}

RenderWorker::~RenderWorker() {
    stop();
}

void RenderWorker::setPictureSize(int width, int height) {
    // A frame that came before its size was rendered to nothing: draw it again.
    if (m_width != width || m_height != height) m_redraw = true;
    m_width = width;
    m_height = height;
    std::lock_guard lock(m_mutex);
    m_updated = true;
    m_wake.notify_all();
}

void RenderWorker::setViewSize(QSize size) {
    // Both exchanged, whichever changed.
    const bool sameWidth = m_viewWidth.exchange(size.width()) == size.width();
    const bool sameHeight = m_viewHeight.exchange(size.height()) == size.height();
    if (sameWidth && sameHeight) return;
    m_redraw = true;
    std::lock_guard lock(m_mutex);
    m_updated = true;
    m_wake.notify_all();
}

void RenderWorker::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_wake.notify_all();
    }
    if (m_thread) {
        m_thread->wait();
        std::lock_guard lock(m_mutex);
    }
}

void RenderWorker::onUpdate(void* self) {
    auto* worker = static_cast<RenderWorker*>(self);
    std::lock_guard lock(worker->m_mutex);
    worker->m_updated = true;
    worker->m_wake.notify_all();
}

bool RenderWorker::createRenderer() {
    if (m_surface) m_gl = GlTarget::create(*m_surface);
    if (m_gl) {
        mpv_opengl_init_params init{&GlTarget::resolve, m_gl.get()};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
            {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&m_render, m_core, params) >= 0) {
            m_glReady.store(true, std::memory_order_release);
            return true;
        }
        qCWarning(lcRenderWorker) << "the GL renderer could not be set up; frames stay in software";
        m_render = nullptr;
        m_gl.reset();
    }
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_create(&m_render, m_core, params) >= 0) return true;
    m_render = nullptr;
    return false;
}

void RenderWorker::run(const Ready& ready) {
    const bool created = createRenderer();
    if (created) {
        mpv_render_context_set_update_callback(m_render, &RenderWorker::onUpdate, this);
        StringListNode command(m_firstCommand);
        if (!m_firstCommand.empty()) mpv_command_node_async(m_core, 0, command.node());
    }
    toolkit::post([ready, created] { ready(created); });
    while (created) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_updated || m_stopping; });
            if (m_stopping) break;
            m_updated = false;
        }
        renderFrame();
    }
    if (m_render) {
        mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
        mpv_render_context_free(std::exchange(m_render, nullptr));
    }
    // Views no longer look (the player let go of the worker before stopping it).
    m_glReady = false;
    m_gl.reset();
    // stop() learns the thread ended from QThread::wait, which ThreadSanitizer cannot see
    // into; releasing the mutex here and taking it there after the wait orders this end
    // before whatever then destroys the worker, in a way the tool checks.
    std::lock_guard lock(m_mutex);
}

void RenderWorker::renderFrame() {
    if (mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME) m_frameDue = m_hadFrame = true;
    if (m_redraw.exchange(false) && m_hadFrame) m_frameDue = true;
    if (!m_frameDue) return;
    m_frameDue = false;
    const auto size = frameSize();
    if (size.isEmpty()) return discardFrame();
    const int width = size.width();
    const int height = size.height();
    if (!m_gl) return renderSoftwareFrame(width, height);
    renderToFramebuffer(m_render, m_gl->beginFrame(QSize(width, height)), width, height);
    m_gl->endFrame();
    // Views draw it in their own contexts: tell them there is something new.
    deliver({});
}

QSize RenderWorker::frameSize() const {
    const QSize picture(m_width, m_height);
    if (picture.isEmpty()) return {};
    if (const QSize view(m_viewWidth, m_viewHeight); !view.isEmpty()) return view;
    if (picture.width() <= kUnshownBound.width() && picture.height() <= kUnshownBound.height())
        return picture;
    const auto fitted = picture.scaled(kUnshownBound, Qt::KeepAspectRatio);
    return {std::max(1, fitted.width()), std::max(1, fitted.height())};
}

void RenderWorker::discardFrame() {
    if (m_gl) {
        renderToFramebuffer(m_render, 0, 1, 1);
        return;
    }
    alignas(kRowAlignment) std::uint8_t pixel[kRowAlignment];
    renderToMemory(m_render, *m_swFormat, pixel, 1, 1, kRowAlignment);
}

void RenderWorker::deliver(QImage frame) {
    std::lock_guard lock(m_mailbox->mutex);
    m_mailbox->frame = std::move(frame);
    if (std::exchange(m_mailbox->posted, true)) return;
    toolkit::post([box = m_mailbox, id = m_textureId] {
        QImage newest;
        {
            std::lock_guard taken(box->mutex);
            newest = std::exchange(box->frame, {});
            box->posted = false;
        }
        // Gone at the end of the process, with frames still on their way.
        if (!toolkit::Singleton<toolkit::TextureRegistry>::exists()) return;
        auto& textures = toolkit::TextureRegistry::instance();
        if (newest.isNull())
            textures.notify(id);
        else
            textures.publishFrame(id, std::move(newest));
    });
}

void RenderWorker::renderSoftwareFrame(int width, int height) {
    const std::size_t stride =
        (static_cast<std::size_t>(width) * 4 + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    void* pixels = std::aligned_alloc(kRowAlignment, stride * static_cast<std::size_t>(height));
    if (!pixels) return;
    int rendered = renderToMemory(m_render, *m_swFormat, pixels, width, height, stride);
    if (rendered < 0 && m_swFormat != &kPortableFormat) {
        // A libmpv that does not write the window's layout.
        qCInfo(lcRenderWorker) << "software frames fall back to" << kPortableFormat.mpvName;
        m_swFormat = &kPortableFormat;
        rendered = renderToMemory(m_render, *m_swFormat, pixels, width, height, stride);
    }
    if (rendered < 0) {
        std::free(pixels);
        return;
    }
    QImage frame(
        static_cast<uchar*>(pixels), width, height, static_cast<qsizetype>(stride), m_swFormat->imageFormat,
        [](void* p) { std::free(p); }, pixels);
    deliver(std::move(frame));
}

}  // namespace plugins::mpv
