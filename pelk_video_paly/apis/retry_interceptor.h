#pragma once

#include <set>

#include "pelk_video_paly/apis/interceptor.h"

namespace pelk {

// Sends a failed request again, up to three times, after waits of 1, 2 and 3 s.
class RetryInterceptor : public Interceptor {
public:
    static constexpr int kMaxRetries = 3;
    // The only reply statuses worth another try.
    static const std::set<int>& retryStatuses();
    static bool shouldRetry(const HttpError& error);

    toolkit::Task<std::optional<HttpReply>> onError(HttpError& error, const ErrorContext& context) override;
};

}  // namespace pelk
