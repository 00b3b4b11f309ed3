/*
 * Turns cloud calls into monitoring records. onRequest stamps a start time into the request,
 * onReply and onError decide whether the finished call is reported, and reportReq builds the
 * record from the request and the optional reply, reading the stamp back for the cost. Headers,
 * queries and bodies pass through the masking and capping helpers before they are stored. The
 * network probe is shared by the whole process, while the count of calls without a reply belongs
 * to one interceptor.
 */
#include "pelk_video_paly/apis/request_log_interceptor.h"

#include <QNetworkInformation>

#include "pelk_video_paly/apis/shell_values.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/redact.h"
#include "toolkit/time/clock.h"

namespace pelk {

namespace {

bool anyNetwork() {
    // Without a backend to ask, the network counts as up: reporting goes on.
    if (QNetworkInformation::instance() == nullptr && !QNetworkInformation::loadDefaultBackend()) return true;
    // Only a definite Disconnected counts as down; an unknown or merely local reachability counts
    // as up.
    const auto reachability = QNetworkInformation::instance()->reachability();
    return reachability != QNetworkInformation::Reachability::Disconnected;
}

// Returns a reference to the stored function, so setNetworkProbe can replace it in place.
std::function<bool()>& networkProbe() {
    static std::function<bool()> probe = anyNetwork;
    return probe;
}

bool isSecretHeader(const std::string& name) {
    return headerNameEquals(name, "cookie") || headerNameEquals(name, "set-cookie") ||
           headerNameEquals(name, "authorization");
}

// The limit counts bytes and the ellipsis comes on top of it: a 3000-byte text keeps 2048 bytes
// and then gains the mark.
std::string capped(std::string text) {
    if (text.size() > RequestLogInterceptor::kMaxRecordText) {
        text.resize(RequestLogInterceptor::kMaxRecordText);
        text += "…";
    }
    return text;
}

// Redaction runs before the cut, so a secret lying across the limit is still whole when redact
// sees it.
std::string safeText(const std::string& text) {
    return capped(toolkit::redact(text));
}

std::string headerValue(const std::string& name, const std::string& value) {
    return isSecretHeader(name) ? std::string(toolkit::redactedMark) : toolkit::redact(value);
}

std::string mapText(const std::vector<std::pair<std::string, std::string>>& entries, bool headers) {
    std::string text = "{";
    for (const auto& [name, value] : entries) {
        // A size above 1 means an entry already follows the opening brace, which gives "{a: 1, b:
        // 2}".
        if (text.size() > 1) text += ", ";
        text += name + ": " + (headers ? headerValue(name, value) : toolkit::redact(value));
    }
    return capped(text + "}");
}

std::string bodyText(const Json& body) {
    if (body.is_null()) return "{}";
    // A text body is taken as it is, because dump() would wrap it in quotes and escape it.
    return safeText(body.is_string() ? body.get<std::string>() : body.dump());
}

std::optional<double> costOf(const RequestOptions& request) {
    const auto start = Tools::parseInt(ToolsExt::at(request.extra, "startTime"));
    // A stamp below 1 counts as no start time; reportReq then records a cost of 0.
    if (start < 1) return std::nullopt;
    return static_cast<double>(toolkit::Clock::nowMs() - start);
}

}  // namespace

// An absent switch counts as off. RequestService makes this object in its constructor, so the
// shell values must be set before the service is first used for the switches to have an effect.
RequestLogInterceptor::RequestLogInterceptor()
    : m_enabled(shellValues().remoteBool("player_molvex_apirequest_enable").value_or(false)),
      m_reportAll(shellValues().remoteBool("player_molvex_apirequest_reportAll").value_or(false)) {}

void RequestLogInterceptor::setNetworkProbe(std::function<bool()> probe) {
    // An empty function puts anyNetwork back, so nullRespCheck always has something to call.
    networkProbe() = probe ? std::move(probe) : anyNetwork;
}

bool RequestLogInterceptor::isSuccess(const HttpReply& reply) {
    // A 2xx status is enough whatever the body says; with another status, an object body whose
    // code is 0 still counts as a success.
    if (reply.statusCode >= 200 && reply.statusCode <= 299) return true;
    return reply.data.is_object() && Tools::parseInt(ToolsExt::at(reply.data, "code")) == 0;
}

bool RequestLogInterceptor::nullRespCheck() {
    ++m_nullRespCount;
    if (m_nullRespCount <= 5) return true;
    // Counts 6, 11, 16 and so on get past this line. While the network is down, 6 is refused, 7 to
    // 10 are refused without asking the probe, and 11 asks again. Once the probe says yes the
    // count returns to 0, so the next five calls pass unasked.
    if (m_nullRespCount % 5 != 1) return false;
    if (!networkProbe()()) return false;
    m_nullRespCount = 0;
    return true;
}

toolkit::Task<void> RequestLogInterceptor::onRequest(RequestOptions& request) {
    // Each attempt in RequestService::fetch works on a fresh copy of the options, so the cost
    // covers one attempt and not the waits between retries.
    if (m_enabled) request.extra["startTime"] = toolkit::Clock::nowMs();
    co_return;
}

toolkit::Task<void> RequestLogInterceptor::onReply(HttpReply& reply) {
    if (m_enabled && (!isSuccess(reply) || m_reportAll)) reportReq(reply.request, reply);
    co_return;
}

toolkit::Task<std::optional<HttpReply>> RequestLogInterceptor::onError(HttpError& error,
                                                                       const ErrorContext&) {
    if (m_enabled) reportReq(error.request, error.reply);
    // No value means the error is not resolved here and goes on to the next link.
    co_return std::nullopt;
}

void RequestLogInterceptor::reportReq(const RequestOptions& request, const std::optional<HttpReply>& reply) {
    // Only calls without a reply move the counter; a failure that has a reply is not throttled.
    if (!reply && !nullRespCheck()) return;
    const auto url = request.uri();
    MonitorRecord record;
    record.code = MonitorCode::apiRequest;
    // A reply body that is a text has no code to look up: such a reply gets the short record.
    if (reply && !reply->data.is_object() && !reply->data.is_null()) {
        record.msg = "API请求上报异常:reply body is not a map";
        record.c1 = safeText(url.toString().toStdString());
        reportMonitor(record);
        return;
    }
    record.data["b1"] = mapText(request.headers, true);
    record.data["b2"] = request.method == "GET" ? mapText(request.query, false)
                                                : (request.data ? bodyText(*request.data) : "{}");
    std::string replyHeaders;
    if (reply) {
        // A header with several values gets one line for each value.
        for (const auto& [name, values] : reply->headers)
            for (const auto& value : values) replyHeaders += name + ": " + headerValue(name, value) + "\n";
    }
    record.data["b3"] = capped(replyHeaders);
    record.data["b4"] = reply ? bodyText(reply->data) : "{}";
    const std::string first = reply ? reply->statusMessage : "resp is null";
    const std::string second = reply ? Tools::parseString(ToolsExt::at(reply->data, "message")) : "";
    record.msg = "API请求上报:" + first + ":" + capped(second);
    record.cost = costOf(request).value_or(0.0);
    record.c1 = url.host().toStdString();
    record.c2 = url.path().toStdString();
    record.c3 = reply ? std::to_string(reply->statusCode) : "-1";
    record.c4 = reply ? std::to_string(Tools::parseInt(ToolsExt::at(reply->data, "code"))) : "-1";
    reportMonitor(record);
}

}  // namespace pelk
