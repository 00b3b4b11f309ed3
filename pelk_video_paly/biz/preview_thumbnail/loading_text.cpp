/*
 * Draws the placeholder text shared by the preview widgets, restoring the caller's pen and font
 * afterwards.
 */
#include "pelk_video_paly/biz/preview_thumbnail/loading_text.h"

#include <QPainter>

#include "pelk_video_paly/component/text_style.h"

namespace pelk {

void paintLoadingText(QPainter& painter, const QRect& box) {
    painter.save();
    painter.setPen(Qt::white);
    painter.setFont(textFont(12));
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("加载中..."));
    painter.restore();
}

}  // namespace pelk
