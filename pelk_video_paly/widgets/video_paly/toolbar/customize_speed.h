#pragma once

#include <functional>

#include "pelk_video_paly/component/frosted_glass.h"

namespace toolkit {
class ContinuousSlider;
}

namespace pelk {

class ClampedText;

// The custom speed panel: a back title "自定义" over a slider from 0.1 to 5.0 with the
// value written over its thumb. A release applies the speed; the owner's rebuild hands
// the store's speed back with `setSpeed`.
class CustomizeSpeed : public FrostedGlass {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 106;
    static constexpr int kPadding = 12;
    static constexpr double kMin = 0.1;
    static constexpr double kMax = 5.0;
    static constexpr double kKeyStep = 0.1;
    // The slider box, and the track inside it between its 10 px paddings.
    static constexpr int kSliderWidth = 200;
    static constexpr int kSliderPadding = 10;
    static constexpr int kTrackWidth = kSliderWidth - 2 * kSliderPadding;

    explicit CustomizeSpeed(std::function<void()> back, QWidget* parent = nullptr);

    // The parent's rebuild: the slider shows `speed` (not while the user drags it).
    void setSpeed(double speed);
    double value() const { return m_value; }
    // The value label's left edge from the slider box's left edge.
    double labelX() const { return labelOffset(m_value) - 8; }
    static double labelOffset(double value);

    toolkit::ContinuousSlider* slider() const { return m_slider; }
    QWidget* sliderBox() const { return m_sliderBox; }
    QWidget* valueLabel() const;
    QWidget* title() const { return m_title; }

private:
    void showValue(double value);

    std::function<void()> m_back;
    double m_value = kMin;
    QWidget* m_title;
    QWidget* m_sliderBox;
    toolkit::ContinuousSlider* m_slider;
    ClampedText* m_valueLabel;
};

}  // namespace pelk
