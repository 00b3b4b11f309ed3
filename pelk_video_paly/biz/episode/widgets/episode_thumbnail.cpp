/*
 * Fixes the picture's size before handing its address to the network image base.
 */
#include "pelk_video_paly/biz/episode/widgets/episode_thumbnail.h"

namespace pelk {

EpisodeThumbnail::EpisodeThumbnail(const QString& url, QSize size, double radius, QWidget* parent)
    : NetworkImage(radius, parent) {
    setFixedSize(size);
    setUrl(url);
}

}  // namespace pelk
