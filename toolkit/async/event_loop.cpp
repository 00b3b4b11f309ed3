#include "toolkit/async/event_loop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QThread>
#include <deque>
#include <mutex>
#include <stdexcept>

#include "toolkit/async/uncaught.h"
#include "toolkit/core/log.h"

namespace toolkit {
namespace {

// Any thread may add; only the UI thread takes and runs.
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> items;
    bool scheduled = false;
};

Queue& queue() {
    static Queue q;
    return q;
}

std::function<void()> takeNext() {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    if (q.items.empty()) return {};
    auto fn = std::move(q.items.front());
    q.items.pop_front();
    return fn;
}

void runQueued() {
    {
        auto& q = queue();
        std::lock_guard lock(q.mutex);
        q.scheduled = false;
    }
    while (auto fn = takeNext()) {
        // A failure here would unwind through Qt's event loop (which cannot carry it) and
        // strand the rest of the queue: it goes to the uncaught-error handler instead.
        try {
            fn();
        } catch (...) {
            reportUncaught(std::current_exception());
        }
    }
}

}  // namespace

void post(std::function<void()> fn) {
    auto& q = queue();
    bool wake = false;
    {
        std::lock_guard lock(q.mutex);
        q.items.push_back(std::move(fn));
        wake = !q.scheduled;
        q.scheduled = true;
    }
    // Queued invocation is Qt's thread-safe way to wake the UI thread's loop.
    if (wake) {
        if (auto* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app, [] { runQueued(); }, Qt::QueuedConnection);
        }
    }
}

void drainPosted() {
    requireUiThread("drainPosted");
    constexpr int maxRounds = 1000;
    for (int round = 0; round < maxRounds; ++round) {
        runQueued();
        if (QCoreApplication::instance() != nullptr) QCoreApplication::sendPostedEvents();
        if (pendingPosted() == 0) return;
    }
    reportUncaught(std::make_exception_ptr(
        std::runtime_error("drainPosted gave up after 1000 rounds: posted work keeps posting more work")));
}

void runDeferredDeletes() {
    requireUiThread("runDeferredDeletes");
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::size_t pendingPosted() {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    return q.items.size();
}

bool isUiThread() {
    auto* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void requireUiThread(const char* what) {
    if (isUiThread()) return;
    qCCritical(lcAsync, "%s used off the UI thread", what);
    qFatal("%s used off the UI thread", what);
}

}  // namespace toolkit
