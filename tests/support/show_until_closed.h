#pragma once

#include <QObject>
#include <QWidget>
#include <memory>

#include "toolkit/async/completer.h"
#include "toolkit/async/task.h"

namespace testenv {

// Stands in for the window's full-screen route in the kit's tests: shows the page
// it is given as a plain 960 × 540 window, which deletes itself on close, and
// answers once that page is gone, as the real route does.
inline toolkit::Task<void> showUntilClosed(QWidget* shown) {
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->resize(960, 540);
    shown->show();
    auto closed = std::make_shared<toolkit::Completer<void>>();
    QObject::connect(shown, &QObject::destroyed, [closed] { closed->complete(); });
    auto done = closed->future();
    co_await std::move(done);
}

}  // namespace testenv
