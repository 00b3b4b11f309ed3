#pragma once

#include <QColor>

namespace pelk {

// The colours of the audio progress bar. Only the default set is ever used; the bar
// repaints when the set it is given compares unequal to the one it painted with.
struct PlayerSliderColors {
    QColor playedColor{0xDC, 0xE8, 0xFF};
    QColor bufferedColor = QColor::fromRgba(0x66323264);
    QColor thumbColor{Qt::white};
    QColor trackColor{0xE5, 0xE6, 0xE8};
    QColor thumbBorderColor{Qt::white};
    QColor pressedPlayedColor{0x0D, 0x53, 0xFF};

    bool operator==(const PlayerSliderColors&) const = default;
};

}  // namespace pelk
