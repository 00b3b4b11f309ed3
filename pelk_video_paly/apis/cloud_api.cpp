/*
 * Builds requests to the cloud file service, sends them through the shared request service and
 * turns the replies into typed results. Calls that need a JSON object fail with a TypeError on any
 * other body, while sendGET and sendPOST return an envelope even when the body could not be
 * decoded. The play request has the longest path: it may ask repeatedly until the server names no
 * further gap, then adds the reply's cookies and hands the data to the sink before returning.
 * Reporting progress logs an ordinary failure instead of passing it on.
 */
#include "pelk_video_paly/apis/cloud_api.h"

#include "pelk_video_paly/apis/monitor_record.h"
#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/apis/shell_values.h"
#include "pelk_video_paly/media_source.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/errors.h"
#include "toolkit/time/clock.h"

namespace pelk {

namespace {

// A local static is built on first use, so the sink can be set or read at any point of startup.
// Setter and reader share it through the reference.
std::function<void(const std::optional<V2PlayData>&)>& rawVideoDataSink() {
    static std::function<void(const std::optional<V2PlayData>&)> sink;
    return sink;
}

// The records below read a reply only when it is a JSON object.
const Json& objectBody(const HttpReply& reply) {
    if (!reply.data.is_object()) throw toolkit::TypeError("the reply body is not a JSON object");
    return reply.data;
}

void reportPolling(const std::string& msg, double cost) {
    MonitorRecord record;
    record.msg = msg;
    record.code = MonitorCode::videoPolling;
    record.cost = cost;
    // The fid is the store's at the moment of the report, not one handed down by the polling call.
    record.c1 = store().state().video.fid;
    reportMonitor(record);
}

using Query = std::vector<std::pair<std::string, std::string>>;

Query fidQuery(std::string fid) {
    return {{"fid", std::move(fid)}};
}

Json progressBody(std::int64_t playProgress, std::string fid, std::string source) {
    return Json{{"source", std::move(source)},
                {"targets", Json::array({std::move(fid)})},
                {"extra", {{"play_progress", playProgress}}}};
}

Json playBody(const std::string& fid, const std::optional<Json>& extra) {
    Json body = {{"fid", fid},
                 {"resolutions", "normal,low,high,super,2k,4k"},
                 {"supports", shellValues().remoteText("cloud_video_supports").value_or("fmp4")}};
    // The caller's entries are written last and replace the defaults: an extra of {"resolutions":
    // "low"} sends "low" instead of the full list. An extra that is not an object is ignored.
    if (extra && extra->is_object())
        for (const auto& [key, value] : extra->items()) body[key] = value;
    return body;
}

toolkit::Task<HttpReply> getJson(std::string path, Query query) {
    RequestArgs args;
    args.query = std::move(query);
    HttpReply reply = co_await service().request(std::move(path), std::move(args));
    co_return reply;
}

// Takes references although it is a coroutine: the caller must keep `fid` and `extra` alive until
// the task is done. requestVideoPlayInfo does so by awaiting it at once with its own parameters.
toolkit::Task<ClarityData> requestPlayOnce(const std::string& fid, const std::optional<Json>& extra) {
    RequestArgs args;
    args.method = RequestMethod::post;
    args.data = playBody(fid, extra);
    const HttpReply reply = co_await service().request("/1/clouddrive/file/v2/play", std::move(args));
    ClarityData data = ClarityData::fromJson(objectBody(reply));
    data.respHeader = reply.headers;
    co_return data;
}

std::vector<std::string> setCookieLinesOf(const ReplyHeaderMap& headers) {
    const auto it = headers.find("set-cookie");
    return it == headers.end() ? std::vector<std::string>{} : it->second;
}

// The wait before the next ask: the reply's gap, but never past the first moment the cap
// is exceeded, however large a gap the server names.
std::int64_t nextPollWaitMs(std::int64_t tqGapSeconds, std::int64_t elapsedMs) {
    // The extra millisecond matters because the caller times out only when the elapsed time is
    // greater than the cap; a wait ending exactly on it would cause one more request.
    const auto left = std::max<std::int64_t>(kTranscodingWaitMs - elapsedMs + 1, 0);
    // Comparing in seconds first keeps the multiplication from overflowing on a huge gap. With
    // 4500 ms left, a gap of 5 exceeds 4 and waits 4500 ms, while a gap of 4 waits 4000 ms.
    return tqGapSeconds > left / 1000 ? left : std::min(tqGapSeconds * 1000, left);
}

// The envelope of any reply, also of one whose body could not be decoded: these
// calls report a body that is not a map in the envelope instead of failing.
toolkit::Task<CloudResponse> envelopeOf(std::string path, RequestArgs args) {
    HttpReply reply;
    try {
        HttpReply received = co_await service().request(std::move(path), std::move(args));
        reply = std::move(received);
    } catch (const HttpError& error) {
        // Only a decoding failure that still carries its reply becomes an envelope; other HTTP
        // errors go on to the caller unchanged.
        if (!error.formatCause || !error.reply) throw;
        reply = *error.reply;
    }
    CloudResponse response = CloudResponse::fromReply(reply);
    co_return response;
}

}  // namespace

// Joins whole header values, attributes included: "a=1; Path=/" and "b=2" become "a=1; Path=/;
// b=2". Without the header the result is empty. Code that must tell the cookies apart uses the
// separate lines instead.
std::string fetchSetCookiesFrom(const ReplyHeaderMap& headers) {
    auto it = headers.find("set-cookie");
    if (it == headers.end()) return {};
    std::string out;
    for (const auto& value : it->second) out += (out.empty() ? "" : "; ") + value;
    return out;
}

void setRawVideoDataSink(std::function<void(const std::optional<V2PlayData>&)> sink) {
    rawVideoDataSink() = std::move(sink);
}

toolkit::Task<CloudResponse> sendGET(std::string path,
                                     std::vector<std::pair<std::string, std::string>> query) {
    RequestArgs args;
    args.query = std::move(query);
    CloudResponse response = co_await envelopeOf(std::move(path), std::move(args));
    co_return response;
}

// Unlike sendGET, this takes no path: the body always goes to the one address below.
toolkit::Task<CloudResponse> sendPOST(Json body) {
    RequestArgs args;
    args.method = RequestMethod::post;
    args.data = std::move(body);
    CloudResponse response = co_await envelopeOf("/1/clouddrive/series/tab/list", std::move(args));
    co_return response;
}

toolkit::Task<std::optional<ClarityData>> requestVideoPlayInfo(
    std::string fid, std::optional<Json> body, std::shared_ptr<VideoSwitchOption> switchOptions) {
    // Taken before the first request, so the time that request needs counts towards the cap too.
    const auto start = toolkit::Clock::nowMs();
    ClarityData last = co_await requestPlayOnce(fid, body);
    // Without options, or with polling off, the first reply is final even if it names a gap.
    if (switchOptions && switchOptions->polling && last.metaData.tqGap > 0) {
        reportPolling("轮询开始", 0.0);
        store().dispatch(UpdateVideoLoadingStatusAction{.isTranscoding = true, .isLoading = false});
        while (last.metaData.tqGap >= 1) {
            co_await toolkit::delay(nextPollWaitMs(last.metaData.tqGap, toolkit::Clock::nowMs() - start));
            const auto elapsed = toolkit::Clock::nowMs() - start;
            // Cancelling is noticed only here, after a wait has run out, and comes before the
            // timeout check. The caller gets nothing, and the sink is not called.
            if (switchOptions->cancel) {
                reportPolling("轮询取消", static_cast<double>(elapsed));
                co_return std::nullopt;
            }
            if (elapsed > kTranscodingWaitMs) {
                reportPolling("轮询超时", static_cast<double>(elapsed));
                // On a timeout the last reply is returned as it came, still with its gap, without
                // the cookie fields filled in and without a call to the sink.
                co_return std::optional<ClarityData>(last);
            }
            last = co_await requestPlayOnce(fid, body);
        }
        reportPolling("轮询成功", static_cast<double>(toolkit::Clock::nowMs() - start));
    }
    if (last.respHeader && last.data) {
        // Only the final reply's cookies are used; those of earlier polls went with the replies
        // they came in. This must precede the sink call, which passes on the same data.
        last.data->cookies = fetchSetCookiesFrom(*last.respHeader);
        last.data->setCookieLines = setCookieLinesOf(*last.respHeader);
    }
    if (rawVideoDataSink()) rawVideoDataSink()(last.data);
    co_return std::optional<ClarityData>(last);
}

toolkit::Task<ClarityPreviewData> getPreviewPlayInfo(MediaSource source) {
    Query query;
    // A source without a fid still sends the parameter, as an empty string.
    query.emplace_back("fid", source.fid.value_or(""));
    query.emplace_back("fid_token", source.fidToken);
    query.emplace_back("stoken", source.stoken);
    query.emplace_back("pwd_id", source.pwdId);
    const HttpReply reply = co_await getJson("/1/clouddrive/share/sharepage/video_preview", std::move(query));
    ClarityPreviewData data = ClarityPreviewData::fromJson(objectBody(reply));
    if (data.data) {
        data.data->cookies = fetchSetCookiesFrom(reply.headers);
        data.data->setCookieLines = setCookieLinesOf(reply.headers);
    }
    co_return data;
}

toolkit::Task<FileInfoResult> getFileInfo(std::string fid) {
    const HttpReply reply = co_await getJson("/1/clouddrive/file/info", fidQuery(std::move(fid)));
    co_return FileInfoResult::fromJson(objectBody(reply));
}

toolkit::Task<AudioData> getAudioPlayInfo(std::string fid) {
    const HttpReply reply = co_await getJson("/1/clouddrive/file/audioplay", fidQuery(std::move(fid)));
    co_return AudioData::fromJson(objectBody(reply));
}

toolkit::Task<AudioListData> getAudioPlayList(std::string curValue, std::string direction, std::string curFid,
                                              std::string pdirFid) {
    // Order, size and category are fixed here; the caller chooses the folder, the current file and
    // the direction.
    Query query;
    query.emplace_back("cur_fid", std::move(curFid));
    query.emplace_back("_sort", "file_name:asc");
    query.emplace_back("pdir_fid", std::move(pdirFid));
    query.emplace_back("_size", "100");
    query.emplace_back("cat", "audio");
    query.emplace_back("direction", std::move(direction));
    query.emplace_back("cur_value", std::move(curValue));
    const HttpReply reply = co_await getJson("/1/clouddrive/file/advanced_preview", std::move(query));
    co_return AudioListData::fromJson(objectBody(reply));
}

toolkit::Task<void> reportUserAct(std::int64_t playProgress, std::string fid, std::string source) {
    RequestArgs args;
    args.method = RequestMethod::post;
    args.data = progressBody(playProgress, std::move(fid), std::move(source));
    // C++ does not allow co_await inside a catch block, so the error text is kept here and logged
    // after it. The caller therefore sees a failed report as a normal end.
    std::string failure;
    try {
        co_await service().request("/1/clouddrive/behavior/event/report", std::move(args));
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty()) co_await DovrConsole::error("reportUserAct: " + failure, false);
}

}  // namespace pelk
