#include "toolkit/async/uncaught.h"

#include "toolkit/core/errors.h"
#include "toolkit/core/log.h"

namespace toolkit {
namespace {
UncaughtErrorHandler& handler() {
    static UncaughtErrorHandler h;
    return h;
}
}  // namespace

void setUncaughtErrorHandler(UncaughtErrorHandler h) {
    handler() = std::move(h);
}

void reportUncaught(std::exception_ptr error) {
    // Work whose owner went with the process is not a failure anybody can act on.
    try {
        if (error) std::rethrow_exception(error);
    } catch (const OwnerGone&) {
        return;
    } catch (...) {
    }
    if (handler()) {
        handler()(error);
        return;
    }
    qCWarning(lcAsync, "uncaught asynchronous error: %s", describeException(error).c_str());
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
