#pragma once

#include <functional>
#include <optional>

#include "pelk_video_paly/apis/http_types.h"
#include "toolkit/async/task.h"

namespace pelk {

// What an error hook may do besides passing the error on: send the original request
// again through the whole chain.
struct ErrorContext {
    int attempt = 0;  // 0 for the first sending
    std::function<toolkit::Task<HttpReply>()> sendAgain;
};

// One link of the request service's chain. Requests pass the links first to last;
// replies and errors too. A hook changes what it is given; an error hook that yields
// a reply ends the request with it (the links after it see nothing).
class Interceptor {
public:
    virtual ~Interceptor() = default;
    [[nodiscard]] virtual toolkit::Task<void> onRequest(RequestOptions& request);
    [[nodiscard]] virtual toolkit::Task<void> onReply(HttpReply& reply);
    [[nodiscard]] virtual toolkit::Task<std::optional<HttpReply>> onError(HttpError& error,
                                                                          const ErrorContext& context);
};

}  // namespace pelk
