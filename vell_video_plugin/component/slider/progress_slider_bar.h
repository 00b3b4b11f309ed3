#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>

namespace vell {

// The slider's four colours; equal when all four are.
struct SliderColors {
    QColor playedColor = QColor::fromRgba(0xFF0000FF);
    QColor bufferedColor = QColor::fromRgba(0x66323264);
    QColor thumbColor = QColor::fromRgba(0xFFFFFFFF);
    QColor trackColor = QColor::fromRgba(0x3FFFFFFF);

    bool operator==(const SliderColors&) const = default;
    std::size_t hash() const;
};

// What the slider paints from: the played fraction, whether a finger is down, the
// colours. Two painters that hash alike paint alike, so the slider repaints only when
// the hash changes.
struct ProgressSliderPainter {
    double fraction = 0.0;
    bool dragging = false;
    SliderColors colors;

    std::size_t hash() const;
    bool operator==(const ProgressSliderPainter& other) const { return hash() == other.hash(); }

    // Where each part goes on a painting surface of `size`.
    struct Geometry {
        QRectF track;
        QRectF played;
        double cornerRadius = 0;
        QPointF thumbCentre;
        double haloRadius = 0;
        double thumbRadius = 0;
    };
    Geometry geometry(const QSizeF& size) const;
};

// The kit's seek slider: a thin rounded track, the played part and a round thumb that
// grows while a finger is down. The owner hands it the value and maximum; it reports
// the value under the pointer while pressed and the last one when the pointer lifts.
class ProgressSliderBar : public QWidget {
    Q_OBJECT
public:
    // Transparent margin at either end; the painting surface lies between them.
    static constexpr int kMargin = 2;

    explicit ProgressSliderBar(QWidget* parent = nullptr);

    void setValue(double value);
    void setMax(double max);
    void setColors(const SliderColors& colors);
    double value() const { return m_value; }
    double max() const { return m_max; }
    double min() const { return m_min; }
    bool isDragging() const { return m_dragging; }

    std::function<void(double)> onChanged;
    std::function<void(double)> onChangeEnd;

    // The painter of the last rebuild, and how many times a rebuild asked for a repaint.
    const ProgressSliderPainter& painter() const { return m_painter; }
    int repaintRequests() const { return m_repaintRequests; }
    // The value at a horizontal position of the whole slider.
    double valueAt(double x) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild();

    double m_value = 0.0;
    double m_min = 0.0;
    double m_max = 1.0;
    SliderColors m_colors;
    bool m_dragging = false;
    std::optional<double> m_dragValue;
    ProgressSliderPainter m_painter;
    int m_repaintRequests = 0;
};

}  // namespace vell
