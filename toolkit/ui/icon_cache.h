#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>
#include <map>
#include <optional>
#include <tuple>

class QPainter;

namespace toolkit {

// Asset pictures ready to paint. An SVG is drawn by QtSvg at the size times the
// device pixel ratio, scaled to cover the size (centred, the overflow cut off), and
// tinted by filling its shape with the tint; a raster picture is scaled the same way
// and never tinted. Each path, size, tint and ratio is drawn once.
class IconCache {
public:
    static IconCache& instance();

    // A null pixmap when the file is missing or cannot be read.
    QPixmap pixmap(const QString& path, QSize size, std::optional<QColor> tint = std::nullopt,
                   qreal devicePixelRatio = 1.0);
    // Paints at `target` with the painter's device pixel ratio.
    void paint(QPainter& painter, const QRectF& target, const QString& path,
               std::optional<QColor> tint = std::nullopt);

    // How many pictures were drawn so far (for tests and the bench).
    int renders() const { return m_renders; }
    void clear();

private:
    using Key = std::tuple<QString, int, int, QRgb, bool, qreal>;
    std::map<Key, QPixmap> m_pixmaps;
    int m_renders = 0;
};

bool isVectorAsset(const QString& path);

}  // namespace toolkit
