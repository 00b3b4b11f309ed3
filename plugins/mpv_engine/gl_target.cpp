#include "plugins/mpv_engine/gl_target.h"

#include <QOpenGLExtraFunctions>

#include "toolkit/texture/shared_gl.h"

namespace plugins::mpv {

namespace {

GLsync syncOf(void* fence) {
    return static_cast<GLsync>(fence);
}

}  // namespace

std::unique_ptr<GlTarget> GlTarget::create() {
    if (!toolkit::sharedGlAvailable()) return nullptr;
    auto* shared = QOpenGLContext::globalShareContext();
    std::unique_ptr<GlTarget> target(new GlTarget());
    target->m_context.setShareContext(shared);
    target->m_context.setFormat(shared->format());
    if (!target->m_context.create()) return nullptr;
    target->m_surface.setFormat(target->m_context.format());
    target->m_surface.create();
    if (!target->m_surface.isValid()) return nullptr;
    const auto format = target->m_context.format();
    target->m_fences =
        format.version() >= qMakePair(3, 2) || (target->m_context.isOpenGLES() && format.majorVersion() >= 3);
    return target;
}

GlTarget::~GlTarget() {
    withContext([this] {
        dropFence();
        m_frame.reset();
    });
}

void* GlTarget::resolve(void* self, const char* name) {
    auto* target = static_cast<GlTarget*>(self);
    return reinterpret_cast<void*>(target->m_context.getProcAddress(name));
}

bool GlTarget::begin(QSize size) {
    if (!m_context.makeCurrent(&m_surface)) return false;
    if (!m_frame || m_frame->size() != size) {
        dropFence();
        m_ready = false;
        m_frame = std::make_unique<QOpenGLFramebufferObject>(size);
    }
    return true;
}

void GlTarget::end() {
    auto* gl = m_context.extraFunctions();
    dropFence();
    if (m_fences) {
        m_fence = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        gl->glFlush();
    } else {
        gl->glFinish();
    }
    m_ready = true;
    m_context.doneCurrent();
}

void GlTarget::dropFence() {
    if (m_fence) m_context.extraFunctions()->glDeleteSync(syncOf(std::exchange(m_fence, nullptr)));
}

unsigned GlTarget::frameTexture() const {
    return m_ready && m_frame ? m_frame->texture() : 0;
}

void GlTarget::waitForFrame() const {
    auto* current = QOpenGLContext::currentContext();
    if (m_fence && current) current->extraFunctions()->glWaitSync(syncOf(m_fence), 0, GL_TIMEOUT_IGNORED);
}

}  // namespace plugins::mpv
