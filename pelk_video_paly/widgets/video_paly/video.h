#pragma once

#include <QWidget>
#include <string>

#include "toolkit/async/task.h"

namespace pelk {

// The video window. For now the black page on which playback will be placed; it runs
// the window's start steps.
class Video : public QWidget {
    Q_OBJECT
public:
    explicit Video(QWidget* parent = nullptr);

private:
    [[nodiscard]] static toolkit::Task<void> init(std::string playerId);
};

}  // namespace pelk
