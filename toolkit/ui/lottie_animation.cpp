/*
 * Reads Lottie animations out of the Qt resources and renders single frames of them into images
 * through rlottie. load() refuses paths outside the resources and files without a frame, so an
 * object that exists has a parsed animation and at least one frame. A caller turns a progress into
 * a frame number with frameAt() and hands that to render().
 */
#include "toolkit/ui/lottie_animation.h"

#include <rlottie.h>

#include <QFile>
#include <algorithm>
#include <cmath>

#include "toolkit/ui/ui_log.h"

namespace toolkit {

namespace {
// Only what ships inside the app: an animation from elsewhere could be swapped for
// anything, and a network address would make a toast wait on the network.
QString resourceFile(const QString& path) {
    if (path.startsWith(QLatin1String(":/"))) return path;
    // QFile knows resources by the ":/" form, so the three letters "qrc" are cut: "qrc:/a.json"
    // becomes ":/a.json".
    if (path.startsWith(QLatin1String("qrc:/"))) return path.mid(3);
    return {};
}
}  // namespace

std::shared_ptr<LottieAnimation> LottieAnimation::load(const QString& resourcePath) {
    const QString file = resourceFile(resourcePath);
    if (file.isEmpty()) {
        warnOnce(resourcePath,
                 QStringLiteral("animation %1 is not one of the app's resources").arg(resourcePath));
        return nullptr;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        warnOnce(resourcePath, QStringLiteral("animation %1 is missing").arg(resourcePath));
        return nullptr;
    }
    // No resource folder: an animation's pictures must be inside it, never read from disk.
    auto animation =
        rlottie::Animation::loadFromData(f.readAll().toStdString(), file.toStdString(), "", false);
    // Zero frames count as unreadable, because frameAt() and render() take m_frames - 1 as the
    // last frame.
    if (!animation || animation->totalFrame() == 0) {
        warnOnce(resourcePath, QStringLiteral("animation %1 cannot be read").arg(resourcePath));
        return nullptr;
    }
    return std::shared_ptr<LottieAnimation>(new LottieAnimation(std::move(animation)));
}

LottieAnimation::LottieAnimation(std::unique_ptr<rlottie::Animation> animation)
    : m_animation(std::move(animation)) {
    std::size_t w = 0;
    std::size_t h = 0;
    m_animation->size(w, h);
    m_size = QSize(static_cast<int>(w), static_cast<int>(h));
    m_frames = static_cast<int>(m_animation->totalFrame());
    // rlottie gives the duration in seconds.
    m_durationMs = m_animation->duration() * 1000.0;
}

LottieAnimation::~LottieAnimation() = default;

int LottieAnimation::frameAt(double progress) const {
    // With 60 frames, 0.5 gives frame 30, while 1.0 gives 60, one past the end, which the next
    // line brings back to 59.
    const int frame = static_cast<int>(std::floor(std::clamp(progress, 0.0, 1.0) * m_frames));
    return std::min(frame, m_frames - 1);
}

QImage LottieAnimation::render(int frame, QSize pixels) const {
    if (pixels.isEmpty()) return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The surface borrows the image's own buffer, so rlottie draws straight into it; the image
    // must stay alive until renderSync() returns.
    rlottie::Surface surface(
        reinterpret_cast<std::uint32_t*>(image.bits()), static_cast<std::size_t>(pixels.width()),
        static_cast<std::size_t>(pixels.height()), static_cast<std::size_t>(image.bytesPerLine()));
    m_animation->renderSync(static_cast<std::size_t>(std::clamp(frame, 0, m_frames - 1)), surface);
    return image;
}

}  // namespace toolkit
