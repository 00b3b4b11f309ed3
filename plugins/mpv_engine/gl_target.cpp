#include "plugins/mpv_engine/gl_target.h"

#include <QOpenGLExtraFunctions>

#include "toolkit/texture/shared_gl.h"

namespace plugins::mpv {

namespace {

constexpr GLuint64 kDrawnWaitNs = 1'000'000'000;

GLsync syncOf(void* fence) {
    return static_cast<GLsync>(fence);
}

// A fence after what the current context has issued, flushed so that another
// context's wait on it ends.
void* fenceHere() {
    auto* gl = QOpenGLContext::currentContext()->extraFunctions();
    auto* fence = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl->glFlush();
    return fence;
}

void waitHere(void* fence) {
    if (fence)
        QOpenGLContext::currentContext()->extraFunctions()->glWaitSync(syncOf(fence), 0, GL_TIMEOUT_IGNORED);
}

}  // namespace

std::unique_ptr<QOffscreenSurface> GlTarget::createSurface() {
    auto* shared = toolkit::sharedGlContext();
    if (!shared) return nullptr;
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(shared->format());
    surface->create();
    if (!surface->isValid()) return nullptr;
    return surface;
}

std::unique_ptr<GlTarget> GlTarget::create(QOffscreenSurface& surface) {
    auto* shared = QOpenGLContext::globalShareContext();
    if (!shared) return nullptr;
    std::unique_ptr<GlTarget> target(new GlTarget());
    target->m_context.setShareContext(shared);
    target->m_context.setFormat(surface.format());
    if (!target->m_context.create() || !target->m_context.makeCurrent(&surface)) return nullptr;
    // Fences order the work of two contexts: without them there is no sharing worth having.
    const auto format = target->m_context.format();
    const bool fences =
        target->m_context.isOpenGLES() ? format.majorVersion() >= 3 : format.version() >= qMakePair(3, 2);
    if (!fences) {
        target->m_context.doneCurrent();
        return nullptr;
    }
    return target;
}

GlTarget::~GlTarget() {
    // The context is current on this, the render thread, until the end.
    for (auto& buffer : m_buffers) {
        deleteFences(buffer);
        for (auto* fence : std::exchange(buffer.read, {}))
            m_context.extraFunctions()->glDeleteSync(syncOf(fence));
        buffer.fbo.reset();
    }
    m_context.doneCurrent();
}

void* GlTarget::resolve(void* self, const char* name) {
    auto* target = static_cast<GlTarget*>(self);
    return reinterpret_cast<void*>(target->m_context.getProcAddress(name));
}

int GlTarget::beginFrame(QSize size) {
    // Only this thread changes which buffer it draws into.
    auto& buffer = m_buffers[m_drawing];
    std::vector<void*> reads;
    {
        std::lock_guard lock(m_mutex);
        reads = std::exchange(buffer.read, {});
    }
    for (auto* fence : reads) waitHere(fence);
    deleteFences(buffer);
    for (auto* fence : reads) m_context.extraFunctions()->glDeleteSync(syncOf(fence));
    if (!buffer.fbo || buffer.fbo->size() != size)
        buffer.fbo = std::make_unique<QOpenGLFramebufferObject>(size);
    return static_cast<int>(buffer.fbo->handle());
}

void GlTarget::endFrame() {
    auto* drawn = fenceHere();
    // The frame is handed over only once it is drawn, so a view never waits for a
    // drawing, however large the picture behind it (a software GL waits on the CPU).
    auto* gl = m_context.extraFunctions();
    while (gl->glClientWaitSync(syncOf(drawn), 0, kDrawnWaitNs) == GL_TIMEOUT_EXPIRED) {
    }
    std::lock_guard lock(m_mutex);
    m_buffers[m_drawing].drawn = drawn;
    std::swap(m_drawing, m_waiting);
    m_fresh = true;
}

void GlTarget::deleteFences(Buffer& buffer) {
    if (buffer.drawn) m_context.extraFunctions()->glDeleteSync(syncOf(std::exchange(buffer.drawn, nullptr)));
}

GlTarget::Frame GlTarget::acquire() {
    std::lock_guard lock(m_mutex);
    if (m_fresh) {
        std::swap(m_showing, m_waiting);
        m_fresh = false;
    }
    const auto& buffer = m_buffers[m_showing];
    if (!buffer.fbo || !buffer.drawn) return {};
    waitHere(buffer.drawn);
    return {buffer.fbo->texture(), buffer.fbo->size()};
}

void GlTarget::shown() {
    auto* read = fenceHere();
    std::lock_guard lock(m_mutex);
    m_buffers[m_showing].read.push_back(read);
}

}  // namespace plugins::mpv
