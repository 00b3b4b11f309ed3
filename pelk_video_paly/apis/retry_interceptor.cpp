#include "pelk_video_paly/apis/retry_interceptor.h"

#include "toolkit/time/clock.h"

namespace pelk {

const std::set<int>& RetryInterceptor::retryStatuses() {
    static const std::set<int> statuses = {408, 429, 504, 598, 599, 522, 524};
    return statuses;
}

bool RetryInterceptor::shouldRetry(const HttpError& error) {
    switch (error.type) {
        case HttpErrorType::cancel:
            return false;
        case HttpErrorType::badResponse:
            return !error.reply || error.reply->statusCode == 0 ||
                   retryStatuses().contains(error.reply->statusCode);
        default:
            return !error.formatCause;
    }
}

toolkit::Task<std::optional<HttpReply>> RetryInterceptor::onError(HttpError& error,
                                                                  const ErrorContext& context) {
    if (context.attempt >= kMaxRetries || !shouldRetry(error)) co_return std::nullopt;
    co_await toolkit::delay(1000 * (context.attempt + 1));
    // The retry's own failure has passed the rest of the chain already: it reaches the caller as it is.
    HttpReply reply = co_await context.sendAgain();
    co_return reply;
}

}  // namespace pelk
