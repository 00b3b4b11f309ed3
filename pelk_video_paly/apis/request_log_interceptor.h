#pragma once

#include <functional>

#include "pelk_video_paly/apis/interceptor.h"
#include "pelk_video_paly/apis/monitor_record.h"

namespace pelk {

// Reports cloud calls to business monitoring under two remote switches read once,
// when the interceptor is made. Login secrets never reach a record: cookie,
// Set-Cookie and Authorization values are masked, other secrets go through the
// toolkit's redaction, and copied texts are length-capped.
class RequestLogInterceptor : public Interceptor {
public:
    // Longest text copied from a request or reply into a record.
    static constexpr std::size_t kMaxRecordText = 2048;

    RequestLogInterceptor();

    toolkit::Task<void> onRequest(RequestOptions& request) override;
    toolkit::Task<void> onReply(HttpReply& reply) override;
    toolkit::Task<std::optional<HttpReply>> onError(HttpError& error, const ErrorContext& context) override;

    static bool isSuccess(const HttpReply& reply);
    // Whether a call that failed without a reply is reported: the first five are; then
    // every fifth one is, while any network is up (which starts the count again).
    bool nullRespCheck();

    // Whether any network is up; tests replace it (nothing restores the system's answer).
    static void setNetworkProbe(std::function<bool()> probe);

private:
    void reportReq(const RequestOptions& request, const std::optional<HttpReply>& reply);

    bool m_enabled = false;
    bool m_reportAll = false;
    int m_nullRespCount = 0;
};

}  // namespace pelk
