/*
 * Plays a Lottie animation in a widget, with a tween supplying the progress from 0 to 1. Each
 * tween value asks for a repaint, and paintFrame() turns the value into a frame, renders it into a
 * cached image and draws that. paintEvent() and renderCurrent() share this path, so a grabbed
 * image shows what the screen does. The tint is part of the cached image, while the turn is
 * applied as it is drawn and needs no new render.
 */
#include "toolkit/ui/lottie_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include "toolkit/ui/lottie_animation.h"

namespace toolkit {

LottieView::LottieView(QWidget* parent) : QWidget(parent), m_tween(this, 1000) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tween.onValue([this](double) { update(); });
}

LottieView::~LottieView() = default;

bool LottieView::setSource(const QString& resourcePath) {
    m_tween.jumpTo(0.0);
    m_animation = LottieAnimation::load(resourcePath);
    // At least 1 ms: a duration of 0.4 ms would round to 0.
    if (m_animation) m_tween.setDuration(std::max<std::int64_t>(1, std::llround(m_animation->durationMs())));
    updateGeometry();
    update();
    return m_animation != nullptr;
}

bool LottieView::isLoaded() const {
    return m_animation != nullptr;
}

void LottieView::setLooping(bool looping) {
    m_looping = looping;
    // A running animation is started again in the new mode; an idle one takes it up at the next
    // play().
    if (isPlaying()) play();
}

void LottieView::setRotation(qreal radians, QPointF pivot) {
    m_rotation = radians;
    m_pivot = pivot;
    update();
}

void LottieView::setTint(std::optional<QColor> tint) {
    m_tint = tint;
    update();
}

void LottieView::play() {
    if (!m_animation) return;
    if (m_looping) {
        m_tween.repeat();
        return;
    }
    // A single pass that has ended starts over, while one stopped at 0.4 keeps its place.
    if (m_tween.progress() >= 1.0) m_tween.jumpTo(0.0);
    m_tween.forward();
}

void LottieView::stop() {
    m_tween.stop();
}

void LottieView::setProgress(double progress) {
    m_tween.jumpTo(progress);
    update();
}

int LottieView::frameCount() const {
    return m_animation ? m_animation->frameCount() : 0;
}

QSize LottieView::sizeHint() const {
    return m_animation ? m_animation->size() : QSize(0, 0);
}

void LottieView::paintFrame(QPainter& painter, qreal ratio) const {
    if (!m_animation) return;
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    const int frame = m_animation->frameAt(m_tween.value());
    if (m_cached.isNull() || m_cachedFrame != frame || m_cached.size() != pixels || m_cachedTint != m_tint) {
        m_cached = m_animation->render(frame, pixels);
        if (m_tint && !m_cached.isNull()) {
            QPainter tinter(&m_cached);
            // SourceIn keeps the alpha of the frame and replaces its colour, so only the drawn
            // shape is tinted.
            tinter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tinter.fillRect(m_cached.rect(), *m_tint);
        }
        // Without the ratio, the image would be drawn twice too large on a screen with a ratio of
        // 2.
        m_cached.setDevicePixelRatio(ratio);
        m_cachedFrame = frame;
        m_cachedTint = m_tint;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_rotation != 0.0) {
        // The origin moves to the pivot, turns and moves back. In a 100 by 80 view, a pivot of
        // (10, 0) turns the picture about (60, 40).
        const QPointF pivot = QRectF(rect()).center() + m_pivot;
        painter.translate(pivot);
        painter.rotate(qRadiansToDegrees(m_rotation));
        painter.translate(-pivot);
    }
    painter.drawImage(QPointF(0, 0), m_cached);
    painter.restore();
}

void LottieView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFrame(painter, devicePixelRatioF());
}

QImage LottieView::renderCurrent(qreal ratio) const {
    QImage image(QSize(qRound(width() * ratio), qRound(height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, and the frame is blended over them.
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paintFrame(painter, ratio);
    return image;
}

}  // namespace toolkit
