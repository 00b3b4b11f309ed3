/*
 * Paints one asset picture of fixed size through the shared icon cache. No decoded picture is kept
 * here: each paint resolves the current path and tint again, so setImage only stores the path and
 * asks for a repaint.
 */
#include "pelk_video_paly/component/image_widget.h"

#include <QPainter>

#include "pelk_video_paly/component/asset_path.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {

ImageWidget::ImageWidget(const QString& image, int width, int height, std::optional<QColor> color,
                         QWidget* parent)
    : QWidget(parent), m_image(image), m_color(color) {
    setFixedSize(width, height);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageWidget::setImage(const QString& image) {
    if (image == m_image) return;
    m_image = image;
    update();
}

void ImageWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    toolkit::IconCache::instance().paint(painter, QRectF(rect()), assetResource(m_image), appliedTint());
}

}  // namespace pelk
