/*
 * Talks to the AI subtitle service: asks whether a video can have subtitles, submits a task and
 * fetches its result. Each request coroutine adds the common query, sends through
 * subtitleAiRequest and hands the reply body to the matching fromJson. The task id in a submit
 * answer is what the result request takes. Standard exceptions from sending or reading are logged
 * and become an empty optional, while a submission refused with a JSON object as its body is still
 * read as an answer.
 */
#include "pelk_video_paly/biz/subtitle/ai_subtitle_api.h"

#include <utility>

#include "pelk_video_paly/apis/http_types.h"
#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/apis/shell_values.h"
#include "pelk_video_paly/biz/subtitle/ai_lang_name.h"
#include "pelk_video_paly/biz/subtitle/ai_subtitle_cms.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/model/json_field.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/time/clock.h"

namespace pelk {

namespace {

using Query = std::vector<std::pair<std::string, std::string>>;

// Splits at commas and drops empty pieces, so "cn,,en," gives "cn" and "en", and an absent text
// gives an empty list. Spaces are not trimmed.
std::vector<std::string> commaList(const std::optional<std::string>& text) {
    std::vector<std::string> out;
    if (!text) return out;
    std::string::size_type start = 0;
    while (start <= text->size()) {
        // Without a further comma find returns npos, which min turns into the text's length; the
        // last piece ends there, and start then moves past the size and ends the loop.
        const auto end = std::min(text->find(',', start), text->size());
        if (end > start) out.push_back(text->substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Every request names itself by the file or task it is about and the time.
Query withCommonQuery(const std::string& id, Query query) {
    // The time in milliseconds goes into the hash, so repeated requests about the same file get
    // different ids unless they fall in the same millisecond.
    query.emplace_back("req_id", CommonUtil::generateMd5(id + "-" + std::to_string(toolkit::Clock::nowMs())));
    query.emplace_back("entry", "video_player");
    return query;
}

// The parameters are taken by value so that the coroutine's frame owns them while the request is
// awaited.
toolkit::Task<HttpReply> subtitleAiRequest(std::string path, Query query,
                                           std::optional<Json> data = std::nullopt,
                                           RequestMethod method = RequestMethod::get) {
    RequestArgs args;
    args.baseUrl = AISubtitleCMS::aiSubtitleHost();
    args.query = std::move(query);
    args.data = std::move(data);
    args.method = method;
    args.options = CallOptions{};
    // The cookies are read anew for each request, not kept from an earlier one.
    args.options->headers = {{"cookie", shellValues().cookies()}, {"referer", Config::pelkUrl()}};
    HttpReply reply = co_await service().request(std::move(path), std::move(args));
    co_return reply;
}

}  // namespace

AISubtitleCheckResp AISubtitleCheckResp::fromJson(const toolkit::Json& json) {
    json_field::requireObject(json, "subtitle check");
    AISubtitleCheckResp resp;
    // A missing code is read as 0, which isSuccess accepts.
    resp.code = json_field::integer(json, "code").value_or(0);
    const toolkit::Json* data = json_field::objectAt(json, "data");
    // Without a data object the defaults stand: no default language, the "svip" right and two
    // empty lists.
    if (!data) return resp;
    // A default language without a label in aiLangName is left unset, so a caller holding one can
    // count on a name to show.
    if (auto lang = json_field::text(*data, "default_lang"); lang && aiLangName(*lang))
        resp.defaultLang = lang;
    resp.userRight = json_field::text(*data, "user_right").value_or("svip");
    resp.supportLangs = commaList(json_field::text(*data, "support_langs"));
    resp.supportTranslate = commaList(json_field::text(*data, "support_translate"));
    return resp;
}

// Apart from the code, the fields stay optional, so a caller can tell an absent value from a real
// 0. A refusal that holds only a code leaves the task id empty.
AISubtitleSubmitResp AISubtitleSubmitResp::fromJson(const toolkit::Json& json) {
    json_field::requireObject(json, "subtitle submit");
    AISubtitleSubmitResp resp;
    resp.code = json_field::integer(json, "code").value_or(0);
    const toolkit::Json* data = json_field::objectAt(json, "data");
    if (!data) return resp;
    resp.predictCompleteTime = json_field::integer(*data, "predict_complete_time");
    resp.taskId = json_field::text(*data, "task_id");
    resp.status = json_field::integer(*data, "status");
    resp.tqGap = json_field::integer(*data, "tq_gap");
    return resp;
}

// Takes the bilingual flag from the caller and copies it into the answer, so the content can be
// matched to the form that was requested.
AISubtitleResultResp AISubtitleResultResp::fromJson(const toolkit::Json& json, bool bilingual) {
    json_field::requireObject(json, "subtitle result");
    AISubtitleResultResp resp;
    resp.bilingual = bilingual;
    resp.code = json_field::integer(json, "code").value_or(0);
    const toolkit::Json* data = json_field::objectAt(json, "data");
    if (!data) return resp;
    resp.status = json_field::integer(*data, "status");
    resp.tqGap = json_field::integer(*data, "tq_gap");
    // The subtitle text arrives base64 encoded. While the reply has none, content stays unset,
    // which differs from an empty subtitle.
    if (const auto encoded = json_field::text(*data, "subtitle_content"))
        resp.content = StringUtils::base64Decode(*encoded);
    resp.progress = json_field::integer(*data, "progress").value_or(0);
    return resp;
}

toolkit::Task<std::optional<AISubtitleCheckResp>> requestSubtitleCheck(std::string fid) {
    std::optional<AISubtitleCheckResp> resp;
    try {
        Query query = withCommonQuery(fid, {{std::string("fid"), fid}});
        const HttpReply reply = co_await subtitleAiRequest("/video/subtitle/check", std::move(query));
        resp = AISubtitleCheckResp::fromJson(reply.data);
    } catch (const std::exception& e) {
        toolkit::detach(DovrConsole::error(std::string("subtitle check: ") + e.what()));
        resp.reset();
    }
    co_return resp;
}

toolkit::Task<std::optional<AISubtitleSubmitResp>> requestSubtitleTaskSubmit(std::string fid,
                                                                             std::string sourceLang,
                                                                             std::string targetLang,
                                                                             std::string userRight) {
    std::optional<AISubtitleSubmitResp> resp;
    // Carries the refusal's body out of the handler. An exception thrown inside one catch block is
    // not caught by the next one of the same try, so reading the body there would let a type error
    // escape from the coroutine.
    std::optional<Json> refusal;
    try {
        // The query holds only the common fields here; the file id and the languages travel in the
        // POST body.
        Query query = withCommonQuery(fid, {});
        Json body = {{"fid", fid},
                     {"source_lang", sourceLang},
                     {"translate_lang", targetLang},
                     {"user_right", userRight},
                     {"task_type", "1"}};
        const HttpReply reply = co_await subtitleAiRequest("/video/subtitle/submit", std::move(query),
                                                           std::move(body), RequestMethod::post);
        resp = AISubtitleSubmitResp::fromJson(reply.data);
    } catch (const HttpError& e) {
        // A refusal (no right, no space) comes with an error status and its reason.
        if (e.reply && e.reply->data.is_object())
            refusal = e.reply->data;
        else
            toolkit::detach(DovrConsole::error(std::string("subtitle submit: ") + e.what()));
    } catch (const std::exception& e) {
        toolkit::detach(DovrConsole::error(std::string("subtitle submit: ") + e.what()));
    }
    // A refusal body such as {"code": 5} gives an answer with code 5, for which isSuccess is
    // false; a body with values of the wrong kind is logged and leaves the result empty.
    if (refusal) {
        try {
            resp = AISubtitleSubmitResp::fromJson(*refusal);
        } catch (const std::exception& e) {
            toolkit::detach(DovrConsole::error(std::string("subtitle submit: ") + e.what()));
        }
    }
    co_return resp;
}

toolkit::Task<std::optional<AISubtitleResultResp>> requestSubtitleTaskResult(std::string taskId,
                                                                             bool bilingual) {
    std::optional<AISubtitleResultResp> resp;
    try {
        // The flag goes out as the text "1" or "0", and the same flag is handed to fromJson below.
        Query query = withCommonQuery(
            taskId, {{"task_id", taskId}, {"bilingual", bilingual ? "1" : "0"}, {"task_type", "1"}});
        const HttpReply reply = co_await subtitleAiRequest("/video/subtitle/result", std::move(query));
        resp = AISubtitleResultResp::fromJson(reply.data, bilingual);
    } catch (const std::exception& e) {
        toolkit::detach(DovrConsole::error(std::string("subtitle result: ") + e.what()));
        resp.reset();
    }
    co_return resp;
}

}  // namespace pelk
