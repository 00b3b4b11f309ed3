/*
 * Fetches a cloud subtitle file in two steps: its address by file id, then its bytes into a local
 * path. Each step has a function that does the request and a wrapper that times it and sends one
 * monitoring record. The address step catches errors where the request is made and returns them as
 * text in the info, while downloadFile throws and leaves it to subtitleFileDownload to turn the
 * error into a record and false.
 */
#include "pelk_video_paly/biz/subtitle/subtitle_download_api.h"

#include <QFile>
#include <QFileInfo>

#include "pelk_video_paly/apis/http_types.h"
#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/apis/shell_values.h"
#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/redact.h"
#include "toolkit/time/clock.h"

namespace pelk {

namespace {

// Three minutes, used for the connect limit and the receive limit alike.
constexpr std::int64_t kDownloadTimeoutMs = 180000;

// A string reply is taken as it stands, because dump() would add quotes and escapes; anything else
// becomes JSON text.
std::string replyTextOf(const Json& data) {
    return data.is_string() ? data.get<std::string>() : data.dump();
}

double elapsedSince(std::int64_t startMs) {
    return static_cast<double>(toolkit::Clock::nowMs() - startMs);
}

// Failure records carry what the server said; addresses and cookies in it are masked.
ha::CustomValues failureExtras(const std::string& replyText) {
    return ha::CustomValues{{"b1", toolkit::redact(replyText)}, {"b2", toolkit::redact("")}};
}

}  // namespace

toolkit::Task<FileDownloadInfo> getFileDownloadInfo(std::string fid) {
    FileDownloadInfo info;
    try {
        RequestArgs args;
        args.method = RequestMethod::post;
        args.data = Json{{"fids", Json::array({fid})}};
        const HttpReply reply = co_await service().request("/1/clouddrive/file/download", std::move(args));
        const Json& body = reply.data;
        info.replyText = replyTextOf(body);
        if (body.is_object() && body.contains("code")) info.code = Tools::parseString(body["code"]);
        // The address is read only under code 0 and only from the first entry, as a single id was
        // sent. A reply with code 0 and an empty data array leaves first null and url unset, which
        // the wrapper records as a failure.
        const bool ok = body.is_object() && body.contains("code") && body["code"] == 0;
        const Json* data = ok && body.contains("data") ? &body["data"] : nullptr;
        const Json* first = data && data->is_array() && !data->empty() ? &(*data)[0] : nullptr;
        if (first && first->is_object()) {
            const std::string url = ToolsExt::getString(*first, "download_url");
            // An empty address is left out, so callers can take a url that is set as usable text.
            if (!url.empty()) info.url = url;
            info.md5 = ToolsExt::getString(*first, "md5");
        }
    } catch (const HttpError& error) {
        const bool hasCode =
            error.reply && error.reply->data.is_object() && error.reply->data.contains("code");
        if (hasCode) info.code = Tools::parseString(error.reply->data["code"]);
        info.replyText = error.reply ? replyTextOf(error.reply->data) : std::string(error.what());
    } catch (const std::exception& error) {
        // Fields filled before the throw stay, so the info may already carry the cloud's code
        // here.
        info.replyText = error.what();
    }
    co_return info;
}

toolkit::Task<FileDownloadInfo> subtitleFileDownloadInfo(std::string fid) {
    const std::int64_t start = toolkit::Clock::nowMs();
    // fid goes in as a copy because the failure record below still needs it.
    FileDownloadInfo info = co_await getFileDownloadInfo(fid);
    Monitor m;
    m.code = BrelCode::subtitleDownloadInfo;
    m.cost = elapsedSince(start);
    if (info.url) {
        m.msg = "字幕下载地址请求成功";
        Brel::success(m);
    } else {
        m.msg = "字幕下载地址请求失败";
        m.c1 = info.code;
        m.c2 = fid;
        m.data = failureExtras(info.replyText);
        Brel::fail(m);
    }
    co_return info;
}

toolkit::Task<bool> downloadFile(std::string url, std::string localPath) {
    CallOptions options;
    options.headers = {{"cookie", shellValues().cookies()}, {"referer", Config::pelkUrl()}};
    options.connectTimeoutMs = kDownloadTimeoutMs;
    options.receiveTimeoutMs = kDownloadTimeoutMs;
    const QString path = QString::fromStdString(localPath);
    const HttpReply reply = co_await service().download(std::move(url), path, std::move(options));
    // A connection closed before the announced end still reads as a reply: the file
    // written from it is not the cloud's.
    const auto announced = reply.headerValues("content-length");
    // Checked only when the header is there. With 5000 bytes announced and 3200 on disk, the
    // partial file is removed before the throw; left in place, it would pass as a cached file for
    // a subtitle whose listing gave no size.
    if (!announced.empty() && Tools::tryParseInt(announced.front()) != QFileInfo(path).size()) {
        QFile::remove(path);
        throw std::runtime_error("the download ended before its announced length");
    }
    co_return reply.statusCode == 200;
}

// fid and isSup serve the record only; the request needs just the address and the path.
toolkit::Task<bool> subtitleFileDownload(std::string fid, std::string url, std::string localPath,
                                         bool isSup) {
    const std::int64_t start = toolkit::Clock::nowMs();
    bool downloaded = false;
    // Set only by an exception. A finished request with a status other than 200 leaves it empty:
    // the function then returns false, and the record goes through Brel::success with c1 "0".
    std::optional<std::string> failure;
    try {
        downloaded = co_await downloadFile(std::move(url), std::move(localPath));
    } catch (const HttpError& error) {
        failure = error.reply ? replyTextOf(error.reply->data) : std::string(error.what());
    } catch (const std::exception& error) {
        failure = std::string(error.what());
    }
    Monitor m;
    m.code = BrelCode::subtitleFileDownload;
    m.cost = elapsedSince(start);
    m.c2 = fid;
    m.c3 = isSup ? "1" : "0";
    if (failure) {
        m.msg = "字幕文件下载失败";
        m.c1 = "0";
        m.data = failureExtras(*failure);
        Brel::fail(m);
        co_return false;
    }
    m.msg = "字幕文件下载成功";
    m.c1 = downloaded ? "1" : "0";
    Brel::success(m);
    co_return downloaded;
}

}  // namespace pelk
