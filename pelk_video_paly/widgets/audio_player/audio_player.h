#pragma once

#include <QWidget>

#include "toolkit/async/task.h"

namespace pelk {

// The audio window. For now the white page the player will be drawn on; it runs the
// window's start steps and owns the audio player's life.
class AudioPlayer : public QWidget {
    Q_OBJECT
public:
    explicit AudioPlayer(QWidget* parent = nullptr);
    ~AudioPlayer() override;

private:
    [[nodiscard]] static toolkit::Task<void> startPlayer();
};

}  // namespace pelk
