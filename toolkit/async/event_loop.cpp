#include "toolkit/async/event_loop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <deque>

#include "toolkit/async/uncaught.h"

namespace toolkit {
namespace {
struct Queue {
    std::deque<std::function<void()>> items;
    bool scheduled = false;
};

Queue& queue() {
    static Queue q;
    return q;
}

void runQueued() {
    auto& q = queue();
    q.scheduled = false;
    while (!q.items.empty()) {
        auto fn = std::move(q.items.front());
        q.items.pop_front();
        // A failure here would unwind through Qt's event loop (which cannot carry it) and
        // strand the rest of the queue: it goes to the uncaught-error handler instead.
        try {
            fn();
        } catch (...) {
            reportUncaught(std::current_exception());
        }
    }
}

void schedule() {
    auto& q = queue();
    auto* app = QCoreApplication::instance();
    if (q.scheduled || app == nullptr) return;
    q.scheduled = true;
    QMetaObject::invokeMethod(
        app, [] { runQueued(); }, Qt::QueuedConnection);
}
}  // namespace

void post(std::function<void()> fn) {
    queue().items.push_back(std::move(fn));
    schedule();
}

void drainPosted() {
    for (int round = 0; round < 1000; ++round) {
        runQueued();
        if (QCoreApplication::instance() != nullptr) QCoreApplication::sendPostedEvents();
        if (queue().items.empty()) return;
    }
}

std::size_t pendingPosted() {
    return queue().items.size();
}

}  // namespace toolkit
