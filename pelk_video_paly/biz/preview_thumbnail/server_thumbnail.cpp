/*
 * Paints one frame out of a sheet held by SpriteSheetCache. setData() asks the cache for the sheet
 * only when the address changes; if it isn't there yet, the cache's sheetLoaded signal delivers it
 * later and triggers a repaint.
 */
#include "pelk_video_paly/biz/preview_thumbnail/server_thumbnail.h"

#include <QPainter>
#include <QPainterPath>

#include "pelk_video_paly/biz/preview_thumbnail/loading_text.h"
#include "pelk_video_paly/biz/preview_thumbnail/sprite_sheet_cache.h"

namespace pelk {

ServerThumbnail::ServerThumbnail(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

ServerThumbnail::~ServerThumbnail() {
    // Cut here because QObject would drop the connection only after m_data and m_image are
    // destroyed.
    disconnect(m_listening);
}

void ServerThumbnail::setData(const ServerThumbnailData& frame) {
    if (frame == m_data) return;
    // Compared before m_data is overwritten. Moving to another frame of the same sheet needs just
    // a repaint.
    const bool sameSheet = frame.url == m_data.url;
    m_data = frame;
    if (!sameSheet) {
        // The last sheet goes with its address.
        m_image = QImage();
        resolve();
    }
    update();
}

void ServerThumbnail::resolve() {
    auto& cache = SpriteSheetCache::instance();
    // Connected once, and before the sheet is asked for, so a load that ends later is heard.
    if (!m_listening) {
        m_listening = connect(&cache, &SpriteSheetCache::sheetLoaded, this, [this](const QString& url) {
            // The signal goes out for every sheet; one for an address the pointer has since left
            // is ignored.
            if (url.toStdString() != m_data.url) return;
            m_image = SpriteSheetCache::instance().sheet(m_data.url);
            update();
        });
    }
    m_image = cache.sheet(m_data.url);
}

void ServerThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_radius > 0) {
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.setClipPath(box);
    }
    if (m_image.isNull()) {
        paintLoadingText(painter, rect());
        return;
    }
    painter.drawImage(QRect(QPoint(0, 0), m_data.rect.size()), m_image, m_data.rect);
}

}  // namespace pelk
