/*
 * Uploads a local file in three network steps: a pre-request that sends its size and checksums, a
 * multipart POST to the storage address named in the answer, and a finish call that confirms it.
 * The pre-request's answer supplies the form fields, the ids for the finish call and the fid
 * handed back. A failure inside the steps surfaces either as a returned result or as an exception,
 * and formUploadFile turns both into one UploadFileResult. The cancel token goes into each request
 * and is checked again between steps.
 */
#include "pelk_video_paly/apis/file_upload.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QUrl>

#include "pelk_video_paly/apis/cookie_scope.h"
#include "pelk_video_paly/apis/http_transport.h"
#include "pelk_video_paly/apis/request_curl.h"
#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/errors.h"
#include "toolkit/net/network_access.h"
#include "toolkit/time/clock.h"

namespace pelk {

namespace {

// Files are hashed in pieces of this many bytes, so a large one is not loaded whole.
constexpr qint64 kChecksumPiece = 10240;

// Unwinds uploadSteps from any depth; formUploadFile catches it by this type and reports a
// cancelled upload.
struct UploadCancelled {};

void stopIfCancelled(const CancelToken& token) {
    if (token.isCancelled()) throw UploadCancelled{};
}

// The code of a reply body: an integer, or nothing when the body has none of that kind.
std::optional<std::int64_t> codeOf(const Json& body) {
    // A code sent as text, such as "0", counts as absent. Callers compare the result with 0, and
    // an empty optional differs from 0, so an absent code is handled as a failure.
    const auto it = body.find("code");
    if (it == body.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

// The reference points into the reply, which must stay alive while the result is used.
const Json& objectOf(const HttpReply& reply) {
    if (!reply.data.is_object()) throw toolkit::TypeError("the reply body is not a JSON object");
    return reply.data;
}

QHttpPart textPart(const char* name, const std::string& value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QString("form-data; name=\"%1\"").arg(name));
    part.setBody(QByteArray::fromStdString(value));
    return part;
}

// The storage address a pre-request named: https, or http to a loopback test host.
QUrl storageUrl(const std::optional<std::string>& address) {
    // The address comes from a server reply, so its scheme is checked before the file is sent
    // there.
    if (!address) throw toolkit::TypeError("the pre-request named no upload_url");
    const QUrl url(QString::fromStdString(*address));
    const auto scheme = url.scheme().toLower();
    if (scheme == "https" || (scheme == "http" && isLoopbackHost(url.host()))) return url;
    throw toolkit::FormatError("the upload address is not https");
}

toolkit::Task<HttpReply> post(std::string path, Json body, CancelToken token) {
    RequestArgs args;
    args.method = RequestMethod::post;
    args.data = std::move(body);
    args.cancelToken = std::move(token);
    HttpReply reply = co_await service().request(std::move(path), std::move(args));
    co_return reply;
}

toolkit::Task<UploadFileResult> uploadSteps(QString filePath, CancelToken token, std::string fileName,
                                            Json extra) {
    // Hashing runs before the first request and without suspending, so the calling thread is busy
    // for the length of the file.
    const auto sums = checkFileSum(filePath);
    if (!sums) co_return UploadFileResult::failed(-1);

    Json body = Json::object();
    body["size"] = sums->size;
    body["md5"] = sums->md5;
    body["sha1"] = sums->sha1;
    body["file_name"] = fileName;
    body["file_local_path"] = QFileInfo(filePath).absolutePath().toStdString();
    body["format_type"] = "image/jpg";
    body["same_path_reuse"] = true;
    // Caller entries are applied last and replace a default of the same name, for example
    // format_type.
    if (extra.is_object())
        for (const auto& [key, value] : extra.items()) body[key] = value;
    const HttpReply preReply = co_await post("/1/clouddrive/file/formupload/pre", std::move(body), token);
    co_await DovrConsole::info("上传凭证curl: " + curl(preReply));
    // A cancel that arrives once the reply is in can no longer stop that request; this check keeps
    // the next step from starting.
    stopIfCancelled(token);

    const Json& pre = objectOf(preReply);
    const auto preCode = codeOf(pre);
    if (preCode != 0) co_return UploadFileResult::failed(preCode);
    const auto dataIt = pre.find("data");
    if (dataIt == pre.end() || dataIt->is_null()) co_return UploadFileResult::failed(preCode);
    const auto preData = UploadPreData::fromJson(*dataIt);
    // The server may declare the upload finished at once. With a usable fid, the storage and
    // finish steps are skipped and no file content is sent.
    if (preData.finish == true && preData.fid && !preData.fid->empty())
        co_return UploadFileResult::success(*preData.fid);

    RequestOptions storage;
    storage.method = "POST";
    storage.path = storageUrl(preData.uploadUrl).toString().toStdString();
    storage.connectTimeoutMs = kStorageTimeoutMs;
    storage.receiveTimeoutMs = kStorageTimeoutMs;
    // The form is given as a function that builds it on demand. It captures copies of the answer
    // and the path, so it does not depend on this coroutine's locals.
    storage.form = [preData, filePath] { return buildUploadForm(preData, filePath); };
    // The manager is a local of this coroutine and so stays alive until the awaited storage
    // request is over.
    const auto manager = toolkit::createNetworkAccessManager();
    const HttpReply stored = co_await sendOnce(*manager, std::move(storage), token);
    stopIfCancelled(token);
    // Only 200 will do, matching the success_action_status that buildUploadForm asks the storage
    // to answer with.
    if (stored.statusCode != 200) co_return UploadFileResult::failed(preCode);

    Json finishBody = Json::object();
    // A missing id is sent as an explicit null, so both keys are present in every finish body.
    finishBody["task_id"] = preData.taskId ? Json(*preData.taskId) : Json();
    finishBody["obj_key"] = preData.objKey ? Json(*preData.objKey) : Json();
    const HttpReply finished =
        co_await post("/1/clouddrive/file/upload/finish", std::move(finishBody), token);
    stopIfCancelled(token);
    const auto finishCode = codeOf(objectOf(finished));
    if (finishCode != 0) co_return UploadFileResult::failed(finishCode);
    if (!preData.fid) throw toolkit::TypeError("the pre-request named no fid");
    co_await DovrConsole::info("上传finish接口curl: " + curl(finished));
    co_return UploadFileResult::success(*preData.fid);
}

}  // namespace

UploadFileResult UploadFileResult::success(std::string fid) {
    return {std::move(fid), std::nullopt, UploadFileStatus::success};
}

UploadFileResult UploadFileResult::canceled() {
    return {std::nullopt, std::nullopt, UploadFileStatus::canceled};
}

UploadFileResult UploadFileResult::failed(std::optional<std::int64_t> code) {
    return {std::nullopt, code, UploadFileStatus::failed};
}

std::optional<FileCheckSumResult> checkFileSum(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash md5(QCryptographicHash::Md5);
    QCryptographicHash sha1(QCryptographicHash::Sha1);
    const auto size = file.size();
    // A file of 25000 bytes is read as 10240, 10240 and 4520, and both digests are fed from the
    // same single pass.
    while (!file.atEnd()) {
        const auto piece = file.read(kChecksumPiece);
        // A failed read returns nothing without reaching the end, and would otherwise loop
        // forever.
        if (piece.isEmpty()) break;
        md5.addData(piece);
        sha1.addData(piece);
    }
    return FileCheckSumResult{md5.result().toHex().toStdString(), sha1.result().toHex().toStdString(), size};
}

// The form is returned without a parent, so the caller takes ownership of it and of the file
// inside.
QHttpMultiPart* buildUploadForm(const UploadPreData& pre, const QString& filePath) {
    const QString callbackText =
        QString::fromStdString(pre.callback ? pre.callback->toJson().dump() : "null");
    // toLatin1() would replace wider characters silently and alter the callback. Checking before
    // the form is allocated also means the throw leaks nothing.
    for (const auto ch : callbackText)
        if (ch.unicode() > 255) throw toolkit::TypeError("the callback text is not Latin-1");

    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // An absent value leaves its field out of the form instead of sending it empty.
    auto addText = [form](const char* name, const std::optional<std::string>& value) {
        if (value) form->append(textPart(name, *value));
    };
    const auto& auth = pre.uploadAuth;
    addText("key", pre.objKey);
    addText("policy", auth ? auth->policy : std::nullopt);
    addText("VexaAccessKeyId", auth ? auth->keyId : std::nullopt);
    addText("success_action_status", "200");
    addText("signature", auth ? auth->authKey : std::nullopt);
    addText("callback", callbackText.toLatin1().toBase64().toStdString());

    // The part only borrows its device and reads it during sending, so the file is made a child of
    // the form to live exactly as long.
    auto* file = new QFile(filePath, form);
    file->open(QIODevice::ReadOnly);
    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"file\"");
    filePart.setBodyDevice(file);
    form->append(filePart);
    return form;
}

toolkit::Task<UploadFileResult> formUploadFile(QString filePath, CancelToken cancelToken,
                                               std::string fileName, Json extra) {
    try {
        UploadFileResult result =
            co_await uploadSteps(std::move(filePath), cancelToken, std::move(fileName), std::move(extra));
        co_return result;
    } catch (const UploadCancelled&) {
        co_return UploadFileResult::canceled();
    } catch (const HttpError& error) {
        // A cancel can also surface as a transport error when it interrupts a running request;
        // both ways end in the same result.
        if (error.type == HttpErrorType::cancel) co_return UploadFileResult::canceled();
        // A reply that could not be read is a malformed reply, not a transport failure.
        if (error.formatCause) co_return UploadFileResult::failed(-1);
        // With no JSON object to read, the failure carries no code, which keeps it apart from -1,
        // used for unreadable files and malformed replies.
        if (!error.reply || !error.reply->data.is_object()) co_return UploadFileResult::failed(std::nullopt);
        co_return UploadFileResult::failed(codeOf(error.reply->data));
    } catch (const std::exception&) {
        co_return UploadFileResult::failed(-1);
    }
}

toolkit::Task<UploadFileResult> uploadCourseImage(QString filePath, std::string courseId,
                                                  std::string videoFid, CancelToken cancelToken) {
    // None of these keys is among the defaults uploadSteps sets, so they add to the pre-request
    // body and override nothing.
    Json extra = Json::object();
    extra["upload_mode"] = 1002;
    extra["pdir_fid"] = "3";
    extra["dir_name"] = "/课件/" + courseId;
    extra["source"] = "trovpro-pc:quick_course";
    Json display = Json::object();
    display["course_type"] = 3;
    display["course_id"] = courseId;
    display["course_video_fid"] = videoFid;
    // The course details end up two levels down, under file_extra and then display_extra.
    extra["file_extra"] = Json{{"display_extra", display}};
    // The name is built from local time to the second, so two images uploaded within one second
    // get the same name.
    const auto now = QDateTime::fromMSecsSinceEpoch(toolkit::Clock::nowMs());
    auto name = "image_" + now.toString("yyyyMMdd_HHmmss").toStdString() + ".jpg";
    UploadFileResult result = co_await formUploadFile(std::move(filePath), std::move(cancelToken),
                                                      std::move(name), std::move(extra));
    co_return result;
}

}  // namespace pelk
