/*
 * Builds fonts from the application's font, changing only size and weight so that the family stays
 * the application's own.
 */
#include "pelk_video_paly/component/text_style.h"

#include <QApplication>
#include <QLabel>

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

QLabel* pixelTextLabel(const QString& text, int pixels, int weight, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(pixelTextFont(pixels, weight));
    // The label's palette is copied and only the WindowText role replaced, the one a QLabel draws
    // its text with by default.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace pelk
