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

// The side panel's collapse handle, centred over the video area.
class CenterControl : public EmptyPlace {
    Q_OBJECT
public:
    using EmptyPlace::EmptyPlace;
};

// The side panel's tabs.
class VideoMainPanel : public EmptyPlace {
    Q_OBJECT
public:
    using EmptyPlace::EmptyPlace;
};

// The side panel's second column (the note page).
class VideoSubPanel : public EmptyPlace {
    Q_OBJECT
public:
    using EmptyPlace::EmptyPlace;
};

}  // namespace pelk
