#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "toolkit/ui/tween.h"

namespace toolkit {

class LottieAnimation;

// A vector animation from the app's own resources (":/…"), never from a network
// address. It plays on a tween of the toolkit clock, draws its frames at device
// pixels, loops or stops at the end, may turn about a point and be tinted. A missing
// or broken file draws nothing, and is logged once.
class LottieView : public QWidget {
    Q_OBJECT
public:
    explicit LottieView(QWidget* parent = nullptr);
    ~LottieView() override;

    // False (and nothing drawn) for a path outside the resources, a missing file or
    // one that is not an animation.
    bool setSource(const QString& resourcePath);
    bool isLoaded() const;

    void setLooping(bool looping);
    // A turn of `radians` about the point `pivot` away from the view's centre.
    void setRotation(qreal radians, QPointF pivot = {});
    void setTint(std::optional<QColor> tint);

    void play();
    void stop();
    bool isPlaying() const { return m_tween.isAnimating(); }
    // Where it is, 0 to 1; setting it shows that frame.
    double progress() const { return m_tween.value(); }
    void setProgress(double progress);

    int frameCount() const;
    // One pass of the animation, in milliseconds.
    std::int64_t durationMs() const { return m_tween.durationMs(); }
    // The frame shown now, as painted (tint and turn included).
    QImage renderCurrent(qreal devicePixelRatio = 1.0) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintFrame(QPainter& painter, qreal devicePixelRatio) const;

    std::shared_ptr<LottieAnimation> m_animation;
    // The last frame drawn, kept while neither the frame, the size nor the tint change.
    mutable QImage m_cached;
    mutable int m_cachedFrame = -1;
    mutable std::optional<QColor> m_cachedTint;
    Tween m_tween;
    bool m_looping = true;
    qreal m_rotation = 0;
    QPointF m_pivot;
    std::optional<QColor> m_tint;
};

}  // namespace toolkit
