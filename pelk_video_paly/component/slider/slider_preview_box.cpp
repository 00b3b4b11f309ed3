/*
 * Paints a half-transparent rounded box that holds either a thumbnail child or a line of time
 * text. The constructor fixes which of the two it is, and sizing, resizing and painting all branch
 * on it. setTime has effect only when the second changes, and setShown decides whether paintEvent
 * draws at all.
 */
#include "pelk_video_paly/component/slider/slider_preview_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "pelk_video_paly/biz/preview_thumbnail/preview_thumbnail.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/utils/common_util.h"

namespace pelk {
namespace {

QFont labelFont() {
    return textFont(12);
}

}  // namespace

SliderPreviewBox::SliderPreviewBox(bool thumbnail, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (thumbnail) m_thumbnail = new PreviewThumbnail(this);
    // m_seconds starts at -1, so time 0 passes the equality check and gives the box its first text
    // and, without a thumbnail, its first size.
    setTime(0);
    setShown(false);
}

void SliderPreviewBox::setTime(std::int64_t seconds) {
    if (seconds == m_seconds) return;
    m_seconds = seconds;
    m_text = QString::fromStdString(CommonUtil::formatDuration(seconds));
    if (m_thumbnail) {
        m_thumbnail->setSeconds(seconds);
    } else {
        // The text must be set before this, because sizeHint measures it; a longer time such as
        // one with hours widens the label.
        resize(sizeHint());
    }
    if (m_shown) update();
}

void SliderPreviewBox::setShown(bool shown) {
    m_shown = shown;
    // Transparent, not hidden: the bar still measures it.
    if (m_thumbnail) m_thumbnail->setVisible(shown);
    update();
}

QSize SliderPreviewBox::sizeHint() const {
    if (m_thumbnail) return {kThumbnailWidth, kThumbnailHeight};
    return {QFontMetrics(labelFont()).horizontalAdvance(m_text) + 2 * kLabelPadding, kLabelHeight};
}

void SliderPreviewBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_thumbnail) m_thumbnail->setGeometry(rect());
}

void SliderPreviewBox::paintEvent(QPaintEvent*) {
    if (!m_shown) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(box, QColor(0, 0, 0, 0x80));
    if (m_thumbnail) return;
    painter.setPen(Qt::white);
    painter.setFont(labelFont());
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

}  // namespace pelk
