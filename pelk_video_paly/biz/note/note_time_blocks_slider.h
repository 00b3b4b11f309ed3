#pragma once

#include <QWidget>

namespace pelk {

// The strip of note marks laid over the progress bar, with the bar's insets. It never
// takes the pointer from the bar beneath.
class NoteTimeBlocksSlider : public QWidget {
    Q_OBJECT
public:
    explicit NoteTimeBlocksSlider(QWidget* parent = nullptr) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};

}  // namespace pelk
