#pragma once

#include <QSize>
#include <QString>

#include "pelk_video_paly/component/network_image.h"

namespace pelk {

// An episode's picture at a fixed size: nothing but the empty box without an address.
class EpisodeThumbnail : public NetworkImage {
    Q_OBJECT
public:
    static constexpr double kRadius = 6;

    EpisodeThumbnail(const QString& url, QSize size, double radius = kRadius, QWidget* parent = nullptr);
};

}  // namespace pelk
