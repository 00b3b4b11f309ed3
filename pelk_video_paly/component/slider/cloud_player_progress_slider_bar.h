#pragma once

#include <QWidget>
#include <functional>

#include "pelk_video_paly/component/slider/player_slider_colors.h"
#include "toolkit/ui/tween.h"

namespace pelk {

// The audio window's progress bar: a 6 px track with its played part and a 16 px round
// thumb, 20 px high. A press, a drag and the release report values in the bar's own
// units (0..maximum); while the audio buffers a ring turns inside the thumb.
class CloudPlayerProgressSliderBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 20;
    static constexpr int kThumbSize = 16;
    static constexpr std::int64_t kLoadingTurnMs = 1000;

    using ValueCallback = std::function<void(double)>;

    explicit CloudPlayerProgressSliderBar(QWidget* parent = nullptr);

    // The parent's rebuild: value, maximum and buffering together.
    void setValues(double value, double maximum, bool buffering);
    void onChange(ValueCallback callback) { m_onChange = std::move(callback); }
    void onChangeStart(ValueCallback callback) { m_onChangeStart = std::move(callback); }
    void onChangeEnd(ValueCallback callback) { m_onChangeEnd = std::move(callback); }

    double value() const { return m_value; }
    double maximum() const { return m_maximum; }
    double dragValue() const { return m_dragValue; }
    bool isPressed() const { return m_pressed; }
    // The played part as a share of the track, kept within 0..1.
    double playedFraction() const;
    // The thumb's box in the bar.
    QRectF thumbRect() const;
    bool isLoadingTurning() const { return m_loading.isAnimating(); }
    // The ring's turn, 0..1.
    double loadingTurn() const { return m_loading.value(); }

    QSize sizeHint() const override { return {200, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void dragTo(double x);
    void setBuffering(bool buffering);

    double m_value = 0;
    double m_maximum = 0;
    double m_dragValue = 0;
    bool m_pressed = false;
    PlayerSliderColors m_colors;
    toolkit::Tween m_loading{this, kLoadingTurnMs};
    ValueCallback m_onChange;
    ValueCallback m_onChangeStart;
    ValueCallback m_onChangeEnd;
};

}  // namespace pelk
