#include "toolkit/ui/shadow.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace toolkit {

namespace {

using Key = std::tuple<QRgb, qreal, qreal, qreal, qreal, qreal>;

// Few sizes are shadowed (a toast, a panel, a thumb): a small cache is enough, and it
// starts again when something resizes through many sizes.
constexpr std::size_t kMaxPrepared = 64;

std::map<Key, QPixmap>& prepared() {
    static std::map<Key, QPixmap> shadows;
    return shadows;
}

std::size_t& preparations() {
    static std::size_t count = 0;
    return count;
}

// One pass of a running-sum box blur over the alpha bytes, along rows or columns.
void boxBlur(QImage& alpha, int radius, bool alongRows) {
    const int w = alpha.width();
    const int h = alpha.height();
    const int lines = alongRows ? h : w;
    const int length = alongRows ? w : h;
    std::vector<int> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> uchar& { return alongRows ? alpha.scanLine(l)[i] : alpha.scanLine(i)[l]; };
        for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = at(i);
        int sum = 0;
        const int span = 2 * radius + 1;
        auto value = [&](int i) { return (i < 0 || i >= length) ? 0 : line[static_cast<std::size_t>(i)]; };
        for (int i = -radius - 1; i < radius; ++i) sum += value(i);
        for (int i = 0; i < length; ++i) {
            sum += value(i + radius) - value(i - radius - 1);
            at(i) = static_cast<uchar>(sum / span);
        }
    }
}

// The whole shadow of a rounded rectangle of `size`, with room for the blur around it.
QPixmap prepare(const ShadowStyle& style, QSizeF size, qreal radius, qreal ratio) {
    const qreal blur = style.blurRadius;
    const QSize pixels = ((size + QSizeF(2 * blur, 2 * blur)) * ratio).toSize();
    QImage alpha(pixels, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRectF(QPointF(blur, blur) * ratio, size * ratio), radius * ratio,
                                radius * ratio);
    }
    // Three box passes come close to a Gaussian of this sigma (the usual reading of a
    // blur radius).
    const qreal sigma = blur * 0.57735 + 0.5;
    const int box = std::max(1, qRound(sigma * ratio * std::sqrt(3.0) / 2.0));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(alpha, box, true);
        boxBlur(alpha, box, false);
    }
    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(style.colour);
    {
        QPainter painter(&shadow);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, alpha);
    }
    ++preparations();
    QPixmap pixmap = QPixmap::fromImage(std::move(shadow));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace

qreal shadowExtent(const ShadowStyle& style) {
    return style.blurRadius + std::max(std::abs(style.offset.x()), std::abs(style.offset.y()));
}

std::size_t preparedShadowCount() {
    return preparations();
}

void paintShadow(QPainter& painter, const QRectF& rect, qreal cornerRadius, const ShadowStyle& style) {
    if (style.colour.alpha() == 0 || rect.isEmpty()) return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const Key key{style.colour.rgba(), style.blurRadius, cornerRadius, rect.width(), rect.height(), ratio};
    auto& cache = prepared();
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() >= kMaxPrepared) cache.clear();
        it = cache.emplace(key, prepare(style, rect.size(), cornerRadius, ratio)).first;
    }
    const QPointF at = rect.topLeft() + style.offset - QPointF(style.blurRadius, style.blurRadius);
    painter.drawPixmap(at, it->second);
}

}  // namespace toolkit
