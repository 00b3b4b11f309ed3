#pragma once

#include <QWidget>
#include <functional>

#include "toolkit/async/task.h"

namespace pelk {

// The black layer at 50 % over the whole window while the shell's download dialog is
// open; a click anywhere on it closes it.
class PlayerMaskDialog : public QWidget {
    Q_OBJECT
public:
    explicit PlayerMaskDialog(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Shows the mask over `context`'s window until the shell reports the chosen download
// path ("downloadOnSelectPath" on the event bus) or the user clicks it; then removes
// every listener of that name, calls `onClose` and answers true. A mask that goes with
// its window calls nothing.
[[nodiscard]] toolkit::Task<bool> showPlayerMask(QWidget* context, std::function<void()> onClose = {});

}  // namespace pelk
