/*
 * Has Qt fill the widget before its own painting, using the Window colour of its palette.
 */
#include "pelk_video_paly/widgets/page_background.h"

#include <QPalette>
#include <QWidget>

namespace pelk {

void fillPageBackground(QWidget* page, const QColor& color) {
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, color);
    page->setPalette(palette);
}

}  // namespace pelk
