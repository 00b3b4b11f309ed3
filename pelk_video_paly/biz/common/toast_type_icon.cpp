/*
 * Makes the icon a toast type puts before its message, or null for types without one. The widgets
 * are created without a parent, so the caller has to take them over, as `StrongToast` does.
 */
#include "pelk_video_paly/biz/common/toast_type_icon.h"

#include <numbers>

#include "pelk_video_paly/component/image_widget.h"
#include "toolkit/ui/lottie_view.h"

namespace pelk {
namespace {

constexpr int kTypeIconSize = 32;
// "Back" turns the speed animation about a point 4 px left of its centre.
constexpr double kBackPivotX = -4.0;

QWidget* speedAnimation(bool backwards) {
    auto* view = new toolkit::LottieView;
    view->setFixedSize(kTypeIconSize, kTypeIconSize);
    view->setSource(QString::fromLatin1(kToastSpeedAnimation));
    view->setLooping(true);
    // Both directions share one animation: half a turn, π, makes it point the other way.
    if (backwards) view->setRotation(std::numbers::pi, QPointF(kBackPivotX, 0));
    view->play();
    return view;
}

}  // namespace

QWidget* toastTypeIcon(ToastType type, const QString& message) {
    switch (type) {
        case ToastType::volume:
            // Mute is recognised only by the exact message `静音`; a caller that words it
            // differently gets the ordinary volume icon.
            return new ImageWidget(
                message == QStringLiteral("静音")
                    ? QStringLiteral("assets/images/video_player/video_paly_volume_mute.svg")
                    : QStringLiteral("assets/images/video_player/video_paly_volume.svg"),
                kTypeIconSize, kTypeIconSize, QColor(Qt::white));
        case ToastType::speed:
            return speedAnimation(false);
        case ToastType::back:
            return speedAnimation(true);
        case ToastType::text:
        // A strong toast brings its own icon as an asset path, which the overlay passes to the
        // capsule directly.
        case ToastType::strong:
            return nullptr;
    }
    return nullptr;
}

}  // namespace pelk
