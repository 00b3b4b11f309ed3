#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

namespace toolkit {

// How a slider looks in one state.
struct SliderLook {
    qreal trackHeight = 4;
    // 0 draws no thumb; 0 draws no press overlay.
    qreal thumbRadius = 6;
    qreal overlayRadius = 0;
    QColor active = Qt::white;
    QColor inactive = QColor(255, 255, 255, 0x33);
    QColor thumb = Qt::white;
    QColor overlay = QColor(255, 255, 255, 0x1F);
};

struct SliderStyle {
    SliderLook idle;
    SliderLook hovered = idle;
    SliderLook pressed = hovered;
};

// A slider of real values whose track spans its whole length (no inset for the
// thumb). Horizontal, or vertical with the minimum at the bottom. A press reports the
// value under the pointer at once and each drag move another, then one end on the
// release: a plain click gives one value and one end. Moves without a press pass on to
// the parent, so its hover handling still sees them. It takes the keyboard focus only
// when asked to (`setKeyboardFocusable`); a click never takes it. With the focus, each
// arrow press moves it one key step (a hundredth of the range unless set) and reports a
// change and its end, also at either end of the range.
class ContinuousSlider : public QWidget {
    Q_OBJECT
public:
    explicit ContinuousSlider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    void setRange(double minimum, double maximum);
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    // Clamped into the range; reports nothing.
    void setValue(double value);
    double value() const { return m_value; }

    void setStyle(const SliderStyle& style);
    const SliderStyle& style() const { return m_style; }
    // Shows the hovered look whatever the pointer does (a parent that tracks hover over
    // a larger area), or leaves it to the pointer.
    void setHoverOverride(std::optional<bool> hovered);
    void setKeyboardFocusable(bool focusable);
    // The owner's unit: a value it rounds finer than this would not move on a press.
    void setKeyStep(double step) { m_keyStep = step; }

    void onChangeStart(std::function<void(double)> handler) { m_onChangeStart = std::move(handler); }
    void onChanged(std::function<void(double)> handler) { m_onChanged = std::move(handler); }
    void onChangeEnd(std::function<void(double)> handler) { m_onChangeEnd = std::move(handler); }

    bool isPressed() const { return m_pressed; }
    const SliderLook& currentLook() const;
    // The value at a point of the widget.
    double valueAt(QPointF point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void report(double value);
    double fraction() const;

    Qt::Orientation m_orientation;
    double m_min = 0.0;
    double m_max = 1.0;
    double m_value = 0.0;
    SliderStyle m_style;
    std::optional<bool> m_hoverOverride;
    bool m_hovered = false;
    bool m_pressed = false;
    std::optional<double> m_keyStep;
    std::function<void(double)> m_onChangeStart;
    std::function<void(double)> m_onChanged;
    std::function<void(double)> m_onChangeEnd;
};

}  // namespace toolkit
