/*
 * Lays the main column and the optional second one side by side over a painted gradient.
 * `setSubPanelOpen` shows or hides the second column and repaints the divider, but does not resize
 * the container: its width is set from outside, with `widthFor` giving the value, and the columns
 * keep their places whatever it is.
 */
#include "pelk_video_paly/widgets/video_paly/side_panel_container.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "pelk_video_paly/component/frosted_glass.h"
#include "pelk_video_paly/widgets/video_paly/side_panel/video_main_panel.h"
#include "pelk_video_paly/widgets/video_paly/side_panel/video_sub_panel.h"

namespace pelk {
namespace {
const QColor kGradientTop = QColor(0x2A, 0x2C, 0x33);
const QColor kGradientBottom = QColor(0x17, 0x18, 0x1C);
}  // namespace

SidePanelContainer::SidePanelContainer(QWidget* parent)
    : QWidget(parent), m_main(new VideoMainPanel(this)), m_sub(new VideoSubPanel(this)) {
    // Hidden before the container first shows, so the note page is not built until the sub-panel
    // opens.
    m_sub->hide();
}

void SidePanelContainer::setSubPanelOpen(bool open) {
    if (open == m_subPanelOpen) return;
    m_subPanelOpen = open;
    m_sub->setVisible(open);
    layoutPanels();
    update();
}

void SidePanelContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPanels();
}

void SidePanelContainer::layoutPanels() {
    // The main column covers x 0 to 353, the divider lies within pixel 354, and the sub-panel
    // starts at 709 - 354 = 355.
    m_main->setGeometry(0, 0, kPanelWidth, height());
    // The divider takes half a pixel: the sub-panel starts on the pixel after it.
    m_sub->setGeometry(kWidthWithSubPanel - kPanelWidth, 0, kPanelWidth, height());
}

void SidePanelContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, kGradientTop);
    gradient.setColorAt(1, kGradientBottom);
    painter.fillPath(roundedPath(QRectF(rect()), BorderRadius::top(kCornerRadius)), gradient);
    if (!m_subPanelOpen) return;
    QColor divider(Qt::white);
    divider.setAlphaF(0.12f);
    painter.fillRect(QRectF(kPanelWidth, 0, kDividerWidth, height()), divider);
}

}  // namespace pelk
