/*
 * Reads one page of a cloud folder's subtitle files and records how the request went.
 * getSubtitleListInfo sends the query and parses the reply; subtitleListInfo times both and turns
 * an HttpError into a failure record and an empty optional. Other errors, such as one from
 * parsing, pass through without a record, so a caller has to handle an empty result as well as an
 * exception.
 */
#include "pelk_video_paly/biz/subtitle/subtitle_list_api.h"

#include "pelk_video_paly/apis/http_types.h"
#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/time/clock.h"

namespace pelk {

namespace {

void reportListFailure(const HttpError& error, const std::string& folderId, double cost) {
    // The error may have no reply, or a body that is no object or lacks a code; each of these is
    // recorded as "40200".
    const bool hasCode = error.reply && error.reply->data.is_object() && error.reply->data.contains("code");
    Monitor m;
    m.msg = "字幕列表请求失败";
    m.code = BrelCode::subtitleList;
    m.cost = cost;
    m.c1 = hasCode ? Tools::parseString(error.reply->data["code"]) : std::string("40200");
    m.c2 = folderId;
    const std::string replyText = error.reply
                                      ? (error.reply->data.is_string() ? error.reply->data.get<std::string>()
                                                                       : error.reply->data.dump())
                                      : std::string(error.what());
    m.data = ha::CustomValues{{"b1", replyText}, {"b2", ""}};
    Brel::fail(m);
}

}  // namespace

toolkit::Task<SubtitleData> getSubtitleListInfo(std::string folderId, std::int64_t page) {
    RequestArgs args;
    // The page size and the sort order must stay the same from one request to the next: pages are
    // appended to each other, so a change between them would repeat or skip files.
    args.query = {{"_size", std::to_string(kSubtitlePageSize)},
                  {"_page", std::to_string(page)},
                  {"file_ext", "srt,ass,vtt,sup"},
                  {"pdir_fid", std::move(folderId)},
                  {"_fetch_total", "1"},
                  {"cat", "subtitle"},
                  {"_sort", "file_name:asc"}};
    const HttpReply reply = co_await service().request("/1/clouddrive/file/sort/extension", std::move(args));
    co_return SubtitleData::fromSeverJson(reply.data);
}

toolkit::Task<std::optional<SubtitleData>> subtitleListInfo(std::string folderId, std::int64_t page) {
    const std::int64_t start = toolkit::Clock::nowMs();
    std::optional<SubtitleData> data;
    try {
        // folderId is passed as a copy, since the request moves its own into the query and both
        // records still use this one.
        SubtitleData received = co_await getSubtitleListInfo(folderId, page);
        data = std::move(received);
    } catch (const HttpError& error) {
        reportListFailure(error, folderId, static_cast<double>(toolkit::Clock::nowMs() - start));
        co_return std::nullopt;
    }
    Monitor m;
    m.msg = "字幕列表请求成功";
    m.code = BrelCode::subtitleList;
    m.cost = static_cast<double>(toolkit::Clock::nowMs() - start);
    m.c2 = folderId;
    // An empty page is a success too, recorded with "0".
    m.c3 = std::to_string(data->subtitleList.size());
    Brel::success(m);
    co_return data;
}

}  // namespace pelk
