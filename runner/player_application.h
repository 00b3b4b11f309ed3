#pragma once

#include <QApplication>

namespace runner {

// The Qt application of the player window. An exception that escapes an event handler
// goes to the toolkit's error handler, and the window goes on with the next event.
class PlayerApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace runner
