#include "vell_video_plugin/api/gl_texture_view.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QResizeEvent>
#include <map>

#include "toolkit/texture/shared_gl.h"
#include "toolkit/texture/texture_registry.h"
#include "vell_video_plugin/api/texture_view.h"

namespace vell {

namespace {

void* resolveGlFunction(void* context, const char* name) {
    auto* gl = static_cast<QOpenGLContext*>(context);
    return reinterpret_cast<void*>(gl->getProcAddress(name));
}

// Which view draws through each source now. UI thread only.
std::map<const toolkit::GlFrameSource*, GlTextureView*>& sourceHolders() {
    static std::map<const toolkit::GlFrameSource*, GlTextureView*> holders;
    return holders;
}

std::uint64_t nextGlViewSequence() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

bool GlTextureView::isSupported() {
    return toolkit::glAvailable();
}

GlTextureView::GlTextureView(std::int64_t textureId, QWidget* parent)
    : QOpenGLWidget(parent), m_textureId(textureId), m_sequence(nextGlViewSequence()) {
    // The window makes its own context share with the producers' only if theirs exists
    // before its first OpenGL view.
    toolkit::sharedGlContext();
    m_frames = toolkit::TextureRegistry::instance().onFrameAvailable(m_textureId, [this] { update(); });
}

GlTextureView::~GlTextureView() {
    reportShownSize(m_textureId, this, {});
    // The source's GL objects belong to this view's context: free them while it lives.
    if (!context()) return;
    if (m_active) onContextGoing();
    // The base class destroys the context after this class is gone.
    disconnect(context(), nullptr, this, nullptr);
}

void GlTextureView::initializeGL() {
    // A view moved to another window gets a new context; the old one is going away.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &GlTextureView::onContextGoing,
            Qt::UniqueConnection);
}

void GlTextureView::onContextGoing() {
    makeCurrent();
    releaseSource();
    doneCurrent();
}

bool GlTextureView::heldByNewerView(const std::shared_ptr<toolkit::GlFrameSource>& source) const {
    const auto it = sourceHolders().find(source.get());
    return it != sourceHolders().end() && it->second != this && it->second->m_sequence > m_sequence;
}

void GlTextureView::bindSource(std::shared_ptr<toolkit::GlFrameSource> source) {
    if (source == m_active) return;
    releaseSource();
    if (!source) return;
    if (const auto it = sourceHolders().find(source.get()); it != sourceHolders().end()) {
        // An older view has it: it lets go in its own context, then this one's is
        // made current again.
        it->second->onContextGoing();
        makeCurrent();
    }
    m_active = std::move(source);
    sourceHolders()[m_active.get()] = this;
    m_active->initializeGl(resolveGlFunction, context());
}

void GlTextureView::releaseSource() {
    auto source = std::exchange(m_active, nullptr);
    if (!source) return;
    sourceHolders().erase(source.get());
    source->releaseGl();
}

void GlTextureView::resizeEvent(QResizeEvent* event) {
    QOpenGLWidget::resizeEvent(event);
    reportShownSize(m_textureId, this, size());
}

void GlTextureView::paintGL() {
    auto source = toolkit::TextureRegistry::instance().glSource(m_textureId);
    if (source && heldByNewerView(source)) source = nullptr;
    bindSource(std::move(source));
    if (m_active) {
        const auto ratio = devicePixelRatioF();
        m_active->renderGl(static_cast<int>(defaultFramebufferObject()), qRound(width() * ratio),
                           qRound(height() * ratio));
        return;
    }
    paintSoftwareFrame();
}

void GlTextureView::paintSoftwareFrame() {
    // Until the first frame the view shows the black the render view puts around video.
    auto* gl = context()->functions();
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    // A painter on the widget itself would be redirected while a parent renders it
    // (a grab): paint into the bound framebuffer instead.
    const auto ratio = devicePixelRatioF();
    QOpenGLPaintDevice device(qRound(width() * ratio), qRound(height() * ratio));
    device.setDevicePixelRatio(ratio);
    QPainter painter(&device);
    paintLatestFrame(painter, rect(), m_textureId);
}

}  // namespace vell
