#pragma once

#include <QWidget>

#include "toolkit/ui/tween.h"

namespace pelk {

// The turning record of the audio window: a 140 px sleeve, the record that turns once
// in 20 s while the audio plays, and the tone arm that lies on it while playing and
// lifts off in 500 ms on a pause. The arm reaches 16 px above the sleeve, so the view
// leaves that much room above and below it.
class CloudAudioPlayerAnimateWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxSize = 140;
    static constexpr int kRoom = 16;
    static constexpr std::int64_t kTurnMs = 20000;
    static constexpr std::int64_t kLeverMs = 500;
    // How far the arm turns onto the record, in turns.
    static constexpr double kLeverTurn = 0.05;

    explicit CloudAudioPlayerAnimateWidget(QWidget* parent = nullptr);

    void build(bool playing);

    // The record's angle in turns (0..1) and the arm's turn (0 lifted .. 0.05 down).
    double recordTurn() const { return m_box.value(); }
    double leverTurn() const { return m_lever.value() * kLeverTurn; }
    bool isTurning() const { return m_box.isRepeating(); }
    // The sleeve's box in the view.
    QRect boxRect() const { return {0, kRoom, kBoxSize, kBoxSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    toolkit::Tween m_box{this, kTurnMs};
    toolkit::Tween m_lever{this, kLeverMs};
};

}  // namespace pelk
