/*
 * Shows the preview for one hovered second. setSeconds() looks up the sprite frame in the current
 * play information and passes it to the child ServerThumbnail, which draws it. This widget paints
 * the time, and the grey box when the lookup found no frame. A frame that is known but whose sheet
 * is still loading is the child's to cover.
 */
#include "pelk_video_paly/biz/preview_thumbnail/preview_thumbnail.h"

#include <QPainter>
#include <QPainterPath>

#include "pelk_video_paly/biz/preview_thumbnail/loading_text.h"
#include "pelk_video_paly/biz/preview_thumbnail/server_thumbnail.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/common_util.h"

namespace pelk {
namespace {

const QColor kLoadingGrey(0x33, 0x33, 0x33);

}  // namespace

PreviewThumbnail::PreviewThumbnail(QWidget* parent) : QWidget(parent), m_server(new ServerThumbnail(this)) {
    // The pointer passes through, so the preview can't take hover or clicks from what lies beneath
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_server->hide();
    m_server->setGeometry(frameRect());
    m_server->setCornerRadius(kFrameRadius);
}

void PreviewThumbnail::setSeconds(std::int64_t seconds) {
    // m_seconds starts at -1, so a first call with 0 still gets through. A repeated second skips
    // the lookup.
    if (seconds == m_seconds) return;
    m_seconds = seconds;
    const auto& play = videoManager().rawVideoData;
    // The lookup works in milliseconds: second 12 asks for 12000.
    m_frame = genServerThumbnailData(play ? play->seekPreviewData : std::nullopt, seconds * 1000);
    if (m_frame) m_server->setData(*m_frame);
    m_server->setVisible(m_frame.has_value());
    update();
}

void PreviewThumbnail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_server->setGeometry(frameRect());
}

void PreviewThumbnail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_frame) {
        QPainterPath box;
        box.addRoundedRect(QRectF(frameRect()), kFrameRadius, kFrameRadius);
        painter.fillPath(box, kLoadingGrey);
        paintLoadingText(painter, frameRect());
    }
    // QRect::bottom() is the last row inside the frame: 7 + 115 - 1 = 121. The time box therefore
    // starts at row 122 and takes the rest of the height.
    const QRect timeBox(0, frameRect().bottom() + 1, width(), height() - frameRect().bottom() - 1);
    painter.setPen(Qt::white);
    painter.setFont(textFont(12));
    // The initial -1 is shown as zero.
    painter.drawText(
        timeBox, Qt::AlignCenter,
        QString::fromStdString(CommonUtil::formatDuration(std::max<std::int64_t>(0, m_seconds))));
}

}  // namespace pelk
