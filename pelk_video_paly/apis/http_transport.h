#pragma once

#include <QNetworkAccessManager>
#include <functional>

#include "pelk_video_paly/apis/cancel_token.h"
#include "pelk_video_paly/apis/http_types.h"
#include "toolkit/async/task.h"

namespace pelk {

// Called with each 3xx reply that is followed, before the next hop is sent.
using RedirectHook = std::function<void(const HttpReply& redirect)>;

// Redirects of a read followed before it fails.
inline constexpr int kMaxRedirects = 10;

// Sends one request as described, with no interceptors: the reply for a 2xx status,
// else an HttpError (a non-2xx reply as badResponse carrying the reply). Only http and
// https addresses are fetched. A GET or HEAD follows redirects here, each hop judged
// by the cookie scope: a host it refuses gets neither the cookie nor the authorization
// header; https never leads to plain http. Other methods get their 3xx reply back.
// Time-outs run on toolkit::Clock: the connect time-out until a reply's head arrives,
// then the receive time-out between pieces of the body, and over all of it the
// request's deadline. A body past its limit fails the request, not to be retried.
[[nodiscard]] toolkit::Task<HttpReply> sendOnce(QNetworkAccessManager& manager, RequestOptions request,
                                                CancelToken cancelToken, RedirectHook onRedirect = {});

}  // namespace pelk
