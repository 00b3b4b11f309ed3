#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace rlottie {
class Animation;
}

namespace toolkit {

// A Lottie animation read from the app's resources, rendering frames into images.
class LottieAnimation {
public:
    // Null for an address outside the resources (":/…" or "qrc:/…"), a missing file
    // or one that is not an animation; each such path is logged once.
    static std::shared_ptr<LottieAnimation> load(const QString& resourcePath);

    ~LottieAnimation();

    QSize size() const { return m_size; }
    int frameCount() const { return m_frames; }
    double durationMs() const { return m_durationMs; }
    int frameAt(double progress) const;
    // The frame at `pixels`, the picture scaled to fit, premultiplied ARGB.
    QImage render(int frame, QSize pixels) const;

private:
    explicit LottieAnimation(std::unique_ptr<rlottie::Animation> animation);
    std::unique_ptr<rlottie::Animation> m_animation;
    QSize m_size;
    int m_frames = 0;
    double m_durationMs = 0;
};

}  // namespace toolkit
