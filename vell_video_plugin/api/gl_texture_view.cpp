#include "vell_video_plugin/api/gl_texture_view.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>

#include "toolkit/texture/texture_registry.h"
#include "vell_video_plugin/api/texture_view.h"

namespace vell {

namespace {

void* resolveGlFunction(void* context, const char* name) {
    auto* gl = static_cast<QOpenGLContext*>(context);
    return reinterpret_cast<void*>(gl->getProcAddress(name));
}

bool probeGlContext() {
    const auto platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    QOpenGLContext context;
    if (!context.create()) return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    const bool current = surface.isValid() && context.makeCurrent(&surface);
    if (current) context.doneCurrent();
    return current;
}

}  // namespace

bool GlTextureView::isSupported() {
    static const bool supported = probeGlContext();
    return supported;
}

GlTextureView::GlTextureView(std::int64_t textureId, QWidget* parent)
    : QOpenGLWidget(parent), m_textureId(textureId) {
    m_frames = toolkit::TextureRegistry::instance().onFrameAvailable(m_textureId, [this] { update(); });
}

GlTextureView::~GlTextureView() {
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

void GlTextureView::bindSource(std::shared_ptr<toolkit::GlFrameSource> source) {
    if (source == m_active) return;
    releaseSource();
    m_active = std::move(source);
    if (m_active) m_active->initializeGl(resolveGlFunction, context());
}

void GlTextureView::releaseSource() {
    if (auto source = std::exchange(m_active, nullptr)) source->releaseGl();
}

void GlTextureView::paintGL() {
    bindSource(toolkit::TextureRegistry::instance().glSource(m_textureId));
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
