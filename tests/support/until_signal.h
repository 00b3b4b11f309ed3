#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "toolkit/async/completer.h"
#include "toolkit/async/task.h"

namespace testenv {

// Completes once `done` holds, looking again at every `signal` of `source`: a wait on
// the real world (sockets, child processes) for testenv::waitForIo.
template <class Source, class Signal>
[[nodiscard]] toolkit::Task<void> until(const Source* source, Signal signal, std::function<bool()> done) {
    if (done()) co_return;
    toolkit::Completer<void> reached;
    auto finished = reached.future();
    auto connection = QObject::connect(source, signal, [reached, done]() mutable {
        if (done()) reached.complete();
    });
    co_await std::move(finished);
    QObject::disconnect(connection);
}

}  // namespace testenv
