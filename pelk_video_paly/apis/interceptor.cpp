/*
 * Pass-through defaults, so a link overrides just the hooks it needs; the empty optional from
 * onError passes the error on.
 */
#include "pelk_video_paly/apis/interceptor.h"

namespace pelk {

toolkit::Task<void> Interceptor::onRequest(RequestOptions&) {
    co_return;
}

toolkit::Task<void> Interceptor::onReply(HttpReply&) {
    co_return;
}

toolkit::Task<std::optional<HttpReply>> Interceptor::onError(HttpError&, const ErrorContext&) {
    co_return std::nullopt;
}

}  // namespace pelk
