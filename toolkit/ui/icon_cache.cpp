/*
 * Renders picture files to pixmaps at device resolution and keeps them in m_pixmaps, keyed by what
 * affects the result. A request goes through pixmap(): look up the key, render the vector or
 * raster file on a miss, tint it if asked, then store it. paint() takes the ratio from the
 * painter's device and draws through the same path, so repeated paints reuse the stored pixmap.
 */
#include "toolkit/ui/icon_cache.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

#include "toolkit/core/singletons.h"
#include "toolkit/ui/ui_log.h"

namespace toolkit {

namespace {

// The part of a `source`-sized picture's scaled copy that covers `target`: centred,
// aspect kept, the overflow cut off.
QRectF coverRect(QSizeF source, QSizeF target) {
    // An empty source would make the scale below divide by zero.
    if (source.isEmpty()) return QRectF(QPointF(0, 0), target);
    // The larger ratio fills both sides. A 100x50 source on a 40x40 target gives max(0.4, 0.8) =
    // 0.8, so the copy is 80x40 and starts at x = -20, which cuts 20 off the left and the right.
    const qreal scale = std::max(target.width() / source.width(), target.height() / source.height());
    const QSizeF scaled = source * scale;
    return QRectF(QPointF((target.width() - scaled.width()) / 2, (target.height() - scaled.height()) / 2),
                  scaled);
}

QImage renderVector(const QString& path, QSize pixels) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // coverRect() has already kept the aspect, so the renderer must fill that rectangle as given.
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    renderer.render(&painter, coverRect(renderer.viewBoxF().size(), QSizeF(pixels)));
    return image;
}

QImage renderRaster(const QString& path, QSize pixels) {
    QImage source(path);
    if (source.isNull()) return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(coverRect(QSizeF(source.size()), QSizeF(pixels)), source);
    return image;
}

void tint(QImage& image, const QColor& colour) {
    QPainter painter(&image);
    // SourceIn keeps the alpha already in the image and replaces its colour, so the shape and its
    // smooth edges survive.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
}

}  // namespace

bool isVectorAsset(const QString& path) {
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

IconCache& IconCache::instance() {
    return Singleton<IconCache>::instance();
}

QPixmap IconCache::pixmap(const QString& path, QSize size, std::optional<QColor> tintColour, qreal ratio) {
    const bool vector = isVectorAsset(path);
    // A raster picture is never tinted, so its tint is not part of what it looks like.
    if (!vector) tintColour.reset();
    // The has_value() part keeps a fully transparent black tint, whose rgba() is 0, apart from no
    // tint.
    const Key key{
        path, size.width(), size.height(), tintColour ? tintColour->rgba() : 0, tintColour.has_value(),
        ratio};
    if (auto it = m_pixmaps.find(key); it != m_pixmaps.end()) return it->second;

    // A 24x24 icon at ratio 1.5 is rendered as 36x36 pixels.
    const QSize pixels(qRound(size.width() * ratio), qRound(size.height() * ratio));
    QImage image;
    // An empty size leaves the image null and ends in the failure branch below.
    if (!pixels.isEmpty()) image = vector ? renderVector(path, pixels) : renderRaster(path, pixels);
    if (image.isNull()) {
        warnOnce(path, QStringLiteral("picture %1 is missing or cannot be read").arg(path));
        // A failure is not stored, so the next request tries the file again.
        return {};
    }
    if (tintColour) tint(image, *tintColour);
    ++m_renders;
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // Makes the pixmap draw at its logical size: 36 pixels at ratio 1.5 cover 24 units.
    pixmap.setDevicePixelRatio(ratio);
    m_pixmaps.emplace(key, pixmap);
    return pixmap;
}

void IconCache::paint(QPainter& painter, const QRectF& target, const QString& path,
                      std::optional<QColor> tintColour) {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The size is rounded to whole units and the pixmap is drawn from the top left unscaled, so a
    // fractional target may differ slightly from what is covered.
    const QPixmap pm = pixmap(path, target.size().toSize(), tintColour, ratio);
    if (!pm.isNull()) painter.drawPixmap(target.topLeft(), pm);
}

void IconCache::clear() {
    m_pixmaps.clear();
}

}  // namespace toolkit
