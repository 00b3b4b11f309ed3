#include "vell_video_plugin/api/texture_view.h"

#include <QPainter>

#include "toolkit/core/singletons.h"
#include "toolkit/texture/texture_registry.h"

namespace vell {

TextureView::TextureView(std::int64_t textureId, QWidget* parent) : QWidget(parent), m_textureId(textureId) {
    m_frames = toolkit::TextureRegistry::instance().onFrameAvailable(m_textureId, [this] { onFrame(); });
}

void TextureView::onFrame() {
    // Once an opaque frame covers the view, nothing below it shows: Qt then leaves the
    // backgrounds of the views underneath unpainted on every frame.
    if (!testAttribute(Qt::WA_OpaquePaintEvent)) {
        const auto frame = toolkit::TextureRegistry::instance().latestFrame(m_textureId);
        if (!frame.isNull() && !frame.hasAlphaChannel()) setAttribute(Qt::WA_OpaquePaintEvent);
    }
    update();
}

TextureView::~TextureView() {
    reportShownSize(m_textureId, this, {});
}

void reportShownSize(std::int64_t textureId, const QWidget* view, QSize logicalSize) {
    // Views can outlive the registry at the end of the process.
    if (!toolkit::Singleton<toolkit::TextureRegistry>::exists()) return;
    const auto ratio = view->devicePixelRatioF();
    const QSize device(qRound(logicalSize.width() * ratio), qRound(logicalSize.height() * ratio));
    toolkit::TextureRegistry::instance().setShownSize(textureId, view, device);
}

void paintLatestFrame(QPainter& painter, const QRect& target, std::int64_t textureId) {
    const auto frame = toolkit::TextureRegistry::instance().latestFrame(textureId);
    if (frame.isNull()) return;
    // Frames are drawn at the size shown, so this is mostly a plain copy; while a
    // resize runs ahead of the engine's next frame, the picture is scaled filtered
    // rather than blown up into blocks.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, frame);
}

void TextureView::resizeEvent(QResizeEvent*) {
    reportShownSize(m_textureId, this, size());
}

void TextureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLatestFrame(painter, rect(), m_textureId);
}

}  // namespace vell
