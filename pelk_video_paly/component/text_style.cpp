#include "pelk_video_paly/component/text_style.h"

#include <QApplication>

namespace pelk {

QFont textFont(double points, int weight) {
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QFont pixelTextFont(int pixels, int weight) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

}  // namespace pelk
