/*
 * Sends each failure passed to reportUncaught down one of two paths: the installed handler alone,
 * or a log line and then the listeners. OwnerGone is dropped before either. The handler and the
 * listener map are function-local statics, built on first use.
 */
#include "toolkit/async/uncaught.h"

#include <cstdint>
#include <map>

#include "toolkit/core/errors.h"
#include "toolkit/core/log.h"

namespace toolkit {
namespace {
UncaughtErrorHandler& installedHandler() {
    static UncaughtErrorHandler h;
    return h;
}
std::map<std::uint64_t, UncaughtErrorHandler>& listeners() {
    static std::map<std::uint64_t, UncaughtErrorHandler> all;
    return all;
}
}  // namespace

void setUncaughtErrorHandler(UncaughtErrorHandler h) {
    installedHandler() = std::move(h);
}

const UncaughtErrorHandler& uncaughtErrorHandler() {
    return installedHandler();
}

Subscription onUncaughtError(UncaughtErrorHandler listener) {
    static std::uint64_t next = 0;
    // Ids count up from 1 and are not reused, so the ordered map calls listeners in subscription
    // order and each subscription erases its own entry.
    const auto id = ++next;
    listeners().emplace(id, std::move(listener));
    return Subscription([id] { listeners().erase(id); });
}

void reportUncaught(std::exception_ptr error) {
    // Work whose owner went with the process is not a failure anybody can act on.
    try {
        // Rethrowing reveals the type; a null pointer cannot be rethrown, so it skips the test and
        // is still reported.
        if (error) std::rethrow_exception(error);
    } catch (const OwnerGone&) {
        return;
    } catch (...) {
    }
    if (installedHandler()) {
        installedHandler()(error);
        return;
    }
    qCWarning(lcAsync, "uncaught asynchronous error: %s", describeException(error).c_str());
    // A listener may add or drop listeners: call a copy.
    const auto current = listeners();
    // A listener dropped by an earlier one during this walk still gets this error; one added now
    // hears the next.
    for (const auto& [id, listener] : current) listener(error);
}

std::string describeException(std::exception_ptr error) {
    if (!error) return "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s;
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace toolkit
