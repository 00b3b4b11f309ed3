#pragma once

#include <QPixmap>
#include <QWidget>

namespace pelk {

// The shade behind the title bar: 80 px from black at 50 % down to nothing, as wide as
// the window. The pointer goes through it to the video.
class HeaderShade : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 80;

    explicit HeaderShade(QWidget* parent = nullptr);

    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Painted once per size: the video beneath repaints the shade with every frame.
    QPixmap m_gradient;
    double m_opacity = 1.0;
};

}  // namespace pelk
