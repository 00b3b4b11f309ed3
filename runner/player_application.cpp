/*
 * Runs event delivery inside a guarded call; when a handler throws, the event is reported as not
 * handled.
 */
#include "runner/player_application.h"

#include "toolkit/core/error_handler.h"

namespace runner {

bool PlayerApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    toolkit::guardedCall("while handling a Qt event",
                         [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace runner
