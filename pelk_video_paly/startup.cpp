/*
 * Tracks through two flags whether the window is up, and turns the first failure before that into
 * one log entry and the end of the process. startupStep wraps a start-up coroutine so that its
 * exception is reported and then handed to fail, which ignores it once both flags are set.
 */
#include "pelk_video_paly/startup.h"

#include <QLoggingCategory>

#include "pelk_video_paly/bridge/bridge4app.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/redact.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {
Q_LOGGING_CATEGORY(lcStartup, "pelk.startup")
}  // namespace

Startup& Startup::instance() {
    return toolkit::Singleton<Startup>::instance();
}

void Startup::windowShown() {
    m_windowShown = true;
}

void Startup::playerReady() {
    m_playerReady = true;
}

bool Startup::fail(const std::string& reason) {
    if (isOver()) return false;
    if (m_failure) return true;  // the process is already ending
    m_failure = toolkit::redact(reason);
    qCWarning(lcStartup, "the window cannot start: %s", m_failure->c_str());
    bridge4app().ulog("the window cannot start: " + *m_failure);
    if (endProcess) endProcess(1);
    return true;
}

void Startup::shellGone() {
    if (isOver()) {
        qCInfo(lcStartup, "the shell went away; the window plays on");
        return;
    }
    fail("the shell went away before the window was up");
}

toolkit::Task<void> startupStep(toolkit::Task<void> step) {
    try {
        co_await std::move(step);
    } catch (const std::exception& e) {
        const std::string reason = e.what();
        // The monitor keeps its record either way.
        toolkit::reportUncaught(std::current_exception());
        // Asks first whether the object exists, so that a failing step does not create a Startup
        // just to fail it.
        if (toolkit::Singleton<Startup>::exists()) startup().fail(reason);
    }
}

}  // namespace pelk
