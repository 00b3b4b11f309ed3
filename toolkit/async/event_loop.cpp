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

// Set while drainPosted runs the queue itself: the loop's own turns then leave it
// alone, or Qt's delivery of posted events would chase work that keeps posting.
bool draining = false;

void runQueued();

// Asks the UI thread's loop for one run of the queue, unless one is asked already.
// Queued invocation is Qt's thread-safe way to wake that loop.
void scheduleRun() {
    auto& q = queue();
    {
        std::lock_guard lock(q.mutex);
        if (q.scheduled) return;
        q.scheduled = true;
    }
    if (auto* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app,
            [] {
                if (!draining) runQueued();
            },
            Qt::QueuedConnection);
    }
}

std::size_t countPending() {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    return q.items.size();
}

std::function<void()> takeNext() {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    if (q.items.empty()) return {};
    auto fn = std::move(q.items.front());
    q.items.pop_front();
    return fn;
}

// Runs the work that was queued when it started; what that work posts runs in the
// next turn, so that work which keeps posting cannot hold the thread for ever.
void runQueued() {
    std::size_t batch = 0;
    {
        auto& q = queue();
        std::lock_guard lock(q.mutex);
        q.scheduled = false;
        batch = q.items.size();
    }
    for (; batch > 0; --batch) {
        auto fn = takeNext();
        if (!fn) break;
        // A failure here would unwind through Qt's event loop (which cannot carry it) and
        // strand the rest of the queue: it goes to the uncaught-error handler instead.
        try {
            fn();
        } catch (...) {
            reportUncaught(std::current_exception());
        }
    }
    if (countPending() > 0) scheduleRun();
}

}  // namespace

void post(std::function<void()> fn) {
    {
        auto& q = queue();
        std::lock_guard lock(q.mutex);
        q.items.push_back(std::move(fn));
    }
    scheduleRun();
}

void drainPosted() {
    requireUiThread("drainPosted");
    if (draining) return;  // from inside work it runs: the outer drain goes on
    constexpr int maxRounds = 1000;
    draining = true;
    bool settled = false;
    for (int round = 0; round < maxRounds && !settled; ++round) {
        runQueued();
        if (QCoreApplication::instance() != nullptr) QCoreApplication::sendPostedEvents();
        settled = countPending() == 0;
    }
    draining = false;
    if (settled) return;
    // The loop's turns skipped during the drain: ask for a fresh one for what is left.
    {
        auto& q = queue();
        std::lock_guard lock(q.mutex);
        q.scheduled = false;
    }
    scheduleRun();
    reportUncaught(std::make_exception_ptr(
        std::runtime_error("drainPosted gave up after 1000 rounds: posted work keeps posting more work")));
}

namespace {
bool ending = false;
}  // namespace

void setEnding(bool value) {
    ending = value;
}

bool isEnding() {
    return ending;
}

void runDeferredDeletes() {
    requireUiThread("runDeferredDeletes");
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::size_t pendingPosted() {
    return countPending();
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
