#pragma once

#include <QWidget>

#include "toolkit/ui/tween.h"

namespace pelk {

// The animation of a courseware being generated: a slide whose lines are written
// over and over, under a twinkling spark. Painted, 144 by 108.
class CourseGeneratingImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 144;
    static constexpr int kHeight = 108;
    static constexpr std::int64_t kCycleMs = 1800;

    explicit CourseGeneratingImage(QWidget* parent = nullptr);
    double phase() const { return m_cycle.value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    toolkit::Tween m_cycle{this, kCycleMs};
};

}  // namespace pelk
