#include "plugins/mpv_engine/mpv_gl_source.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "plugins/mpv_engine/gl_target.h"
#include "plugins/mpv_engine/mpv_player.h"

namespace plugins::mpv {

namespace {

// The largest rectangle of the picture's shape inside the view, centred.
QRect containFitted(QSize picture, QSize view) {
    const auto fitted = picture.scaled(view, Qt::KeepAspectRatio);
    return {QPoint((view.width() - fitted.width()) / 2, (view.height() - fitted.height()) / 2), fitted};
}

}  // namespace

void MpvGlSource::initializeGl(void* (*)(void*, const char*), void*) {
    m_blitter = std::make_unique<QOpenGLTextureBlitter>();
    if (!m_blitter->create()) m_blitter.reset();
}

void MpvGlSource::renderGl(int fbo, int widthPx, int heightPx) {
    auto* gl = QOpenGLContext::currentContext()->functions();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
    gl->glViewport(0, 0, widthPx, heightPx);
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    const auto player = m_player.lock();
    auto* target = player ? player->glTarget() : nullptr;
    if (!m_blitter || !target) return;
    const auto frame = target->acquire();
    if (frame.texture == 0) return;
    const QSize view(widthPx, heightPx);
    // Placed as the picture fits, whatever size this frame was drawn at.
    const auto placed =
        containFitted(player->pictureSize().isEmpty() ? frame.size : player->pictureSize(), view);
    m_blitter->bind();
    // mpv writes the picture's top row first, where GL reads its bottom row.
    m_blitter->blit(frame.texture, QOpenGLTextureBlitter::targetTransform(placed, QRect(QPoint(), view)),
                    QOpenGLTextureBlitter::OriginTopLeft);
    m_blitter->release();
    target->shown();
}

void MpvGlSource::releaseGl() {
    if (m_blitter) m_blitter->destroy();
    m_blitter.reset();
}

}  // namespace plugins::mpv
