#pragma once

#include <QWidget>

namespace pelk {

// A place of the video window that a view of its own will fill. Empty, it never takes
// the pointer: the video under it keeps its clicks and hover.
class EmptyPlace : public QWidget {
    Q_OBJECT
public:
    explicit EmptyPlace(QWidget* parent = nullptr) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};

// The subtitle text over the video; it never takes the pointer.
class SubtitleRender : public EmptyPlace {
    Q_OBJECT
public:
    using EmptyPlace::EmptyPlace;
};

}  // namespace pelk
