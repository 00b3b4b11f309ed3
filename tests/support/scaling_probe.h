#pragma once

#include <QColor>
#include <QImage>

// Tells a filtered scaling of a picture from an unfiltered one: a frame of one black
// and one white pixel, scaled up, keeps a hard edge between the two unfiltered and
// blends them into greys filtered.
namespace scaling_probe {

inline QImage blackWhiteFrame() {
    QImage frame(2, 1, QImage::Format_RGB32);
    frame.setPixel(0, 0, qRgb(0, 0, 0));
    frame.setPixel(1, 0, qRgb(255, 255, 255));
    return frame;
}

// The pixels of `image`'s middle row that are neither black nor white.
inline int greysInMiddleRow(const QImage& image) {
    int greys = 0;
    const int y = image.height() / 2;
    for (int x = 0; x < image.width(); ++x) {
        const int grey = qGray(image.pixel(x, y));
        greys += grey > 16 && grey < 240;
    }
    return greys;
}

}  // namespace scaling_probe
