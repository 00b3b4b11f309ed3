/*
 * Sends caught exceptions to one replaceable process-wide handler, which at first logs the context
 * and the redacted error text as a warning.
 */
#include "toolkit/core/error_handler.h"

#include <stdexcept>

#include "toolkit/async/uncaught.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/log.h"
#include "toolkit/core/redact.h"

Q_LOGGING_CATEGORY(lcErrors, "pelk.toolkit.errors")

namespace toolkit {
namespace {

void presentError(const ErrorDetails& details) {
    qCWarning(lcErrors, "%s: %s", details.context.c_str(), redact(details.text()).c_str());
}

ErrorHandler& handler() {
    static ErrorHandler h = presentError;
    return h;
}

}  // namespace

std::string ErrorDetails::text() const {
    return describeException(error);
}

bool ErrorDetails::isProgrammingError() const {
    // Rethrowing a null exception_ptr is undefined, so an empty error is answered first.
    if (!error) return true;
    try {
        std::rethrow_exception(error);
    } catch (const TypeError&) {
        // TypeError derives from std::runtime_error, so it must be caught before std::exception,
        // which would answer false as for FormatError.
        return true;
    } catch (const std::logic_error&) {
        return true;
    } catch (const std::exception&) {
        return false;
    } catch (...) {
        // Anything thrown that is not an exception object at all.
        return true;
    }
}

void setErrorHandler(ErrorHandler h) {
    handler() = std::move(h);
}

// Refers to the live slot: copy it before setErrorHandler to keep the earlier handler.
const ErrorHandler& errorHandler() {
    return handler();
}

void reportError(const ErrorDetails& details) {
    // A copy: the handler may replace itself while it runs.
    const ErrorHandler current = handler();
    if (current) current(details);
}

}  // namespace toolkit
