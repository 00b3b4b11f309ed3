#include "vell_video_plugin/api/texture_view.h"

#include <QPainter>

#include "toolkit/texture/texture_registry.h"

namespace vell {

TextureView::TextureView(std::int64_t textureId, QWidget* parent) : QWidget(parent), m_textureId(textureId) {
    m_frames = toolkit::TextureRegistry::instance().onFrameAvailable(m_textureId, [this] { update(); });
}

void TextureView::paintEvent(QPaintEvent*) {
    const auto frame = toolkit::TextureRegistry::instance().latestFrame(m_textureId);
    if (frame.isNull()) return;
    QPainter painter(this);
    // Frames come at video rate: the fast filter keeps painting cheap.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), frame);
}

}  // namespace vell
