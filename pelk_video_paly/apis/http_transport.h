#pragma once

#include <QNetworkAccessManager>

#include "pelk_video_paly/apis/cancel_token.h"
#include "pelk_video_paly/apis/http_types.h"
#include "toolkit/async/task.h"

namespace pelk {

// Sends one request as described, with no interceptors: the reply for a 2xx status,
// else an HttpError (a non-2xx reply as badResponse carrying the reply). Time-outs run
// on toolkit::Clock: the connect time-out until the reply's head arrives, then the
// receive time-out between pieces of the body.
[[nodiscard]] toolkit::Task<HttpReply> sendOnce(QNetworkAccessManager& manager, RequestOptions request,
                                                CancelToken cancelToken);

}  // namespace pelk
