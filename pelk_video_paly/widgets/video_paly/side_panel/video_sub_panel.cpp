/*
 * Creates the note page when the column shows and deletes it when the program hides the column; a
 * hide by the window system, such as minimising, keeps the page, and the next show returns early.
 */
#include "pelk_video_paly/widgets/video_paly/side_panel/video_sub_panel.h"

#include <QHideEvent>

#include "pelk_video_paly/widgets/video_paly/side_panel/side_panel_pages.h"

namespace pelk {

VideoSubPanel::VideoSubPanel(QWidget* parent) : QWidget(parent) {}

void VideoSubPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_notePanel) return;
    m_notePanel = createNotePanel();
    m_notePanel->setParent(this);
    m_notePanel->setGeometry(rect());
    // A child added to a parent already visible stays hidden until shown.
    m_notePanel->show();
}

void VideoSubPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) delete m_notePanel.data();
}

void VideoSubPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_notePanel) m_notePanel->setGeometry(rect());
}

}  // namespace pelk
