#pragma once

#include <QColor>
#include <QWidget>

namespace pelk {

// A dashed vertical line of the courseware's timeline: dashes 1 wide and 2 high, the
// first ending at the bottom edge and each next one 6 higher, while a dash's lower
// end lies more than 2 below the top. White at 20 % opacity.
class DashPainter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDashWidth = 1;
    static constexpr int kDashHeight = 2;
    static constexpr int kGap = 4;

    explicit DashPainter(QWidget* parent = nullptr);

    // The dashes' boxes at a height, bottom first.
    static std::vector<QRect> dashes(int height);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace pelk
