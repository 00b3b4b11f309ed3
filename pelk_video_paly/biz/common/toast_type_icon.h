#pragma once

#include <QString>

#include "pelk_video_paly/biz/common/toast.h"

class QWidget;

namespace pelk {

// The icon a plain toast of `type` carries, 32 × 32, or none: the volume or mute
// picture, the speed animation, or that animation turned half a turn for going back.
QWidget* toastTypeIcon(ToastType type, const QString& message);

inline constexpr const char* kToastSpeedAnimation = ":/assets/images/video_player/lottie/toast_speed.json";

}  // namespace pelk
