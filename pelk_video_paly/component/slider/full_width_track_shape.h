#pragma once

#include <QRectF>

namespace pelk {

// The progress track: the slider's whole width with no room kept at the ends for the
// thumb, centred vertically; the played part is as high as the rest.
struct FullWidthTrackShape {
    // The track's rectangle in a slider of `slider` at `trackHeight`.
    static QRectF trackRect(const QRectF& slider, qreal trackHeight) {
        return {slider.left(), slider.top() + (slider.height() - trackHeight) / 2, slider.width(),
                trackHeight};
    }
};

}  // namespace pelk
