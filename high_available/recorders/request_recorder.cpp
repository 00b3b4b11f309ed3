#include "high_available/recorders/request_recorder.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include "high_available/performance.h"
#include "high_available/upload_data.h"
#include "toolkit/net/network_access.h"
#include "toolkit/time/stopwatch.h"

namespace ha {
namespace {

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Whether the reply goes on to the redirect's target by itself, so that this head is
// not the one the caller gets.
bool followsRedirect(const QNetworkReply& reply, int status) {
    if (!isRedirect(status) || !reply.hasRawHeader("Location")) return false;
    const QVariant asked = reply.request().attribute(QNetworkRequest::RedirectPolicyAttribute);
    const auto policy = asked.isValid()   ? asked.value<QNetworkRequest::RedirectPolicy>()
                        : reply.manager() ? reply.manager()->redirectPolicy()
                                          : QNetworkRequest::NoLessSafeRedirectPolicy;
    return policy != QNetworkRequest::ManualRedirectPolicy;
}

std::string headMessage(const QNetworkReply& reply, int status) {
    const auto reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    return "status " + std::to_string(status) + ": " + reason.toStdString();
}

// One request under way: what it was opened with and since when.
struct Watched {
    std::shared_ptr<RequestUploadData> record = std::make_shared<RequestUploadData>();
    toolkit::Stopwatch stopwatch;
    bool recorded = false;
};

}  // namespace

std::string RequestRecorder::methodOf(QNetworkAccessManager::Operation operation,
                                      const QNetworkRequest& request) {
    switch (operation) {
        case QNetworkAccessManager::HeadOperation:
            return "head";
        case QNetworkAccessManager::GetOperation:
            return "get";
        case QNetworkAccessManager::PutOperation:
            return "put";
        case QNetworkAccessManager::PostOperation:
            return "post";
        case QNetworkAccessManager::DeleteOperation:
            return "delete";
        case QNetworkAccessManager::CustomOperation:
            return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray().toStdString();
        default:
            return "unknown";
    }
}

RequestRecorder::RequestRecorder() : BaseRecorder({}) {
    m_opened = toolkit::onRequestOpened([this](QNetworkAccessManager::Operation operation,
                                               const QNetworkRequest& request,
                                               QNetworkReply* reply) { watch(operation, request, reply); });
}

void RequestRecorder::watch(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                            QNetworkReply* reply) {
    if (!reply) return;
    auto watched = std::make_shared<Watched>();
    watched->stopwatch.start();
    auto& record = *watched->record;
    record.url = request.url().toString(QUrl::FullyEncoded).toStdString();
    record.method = methodOf(operation, request);
    std::map<std::string, std::string> headers;
    for (const auto& name : request.rawHeaderList())
        headers[name.toStdString()] = request.rawHeader(name).toStdString();
    record.headers = std::move(headers);

    const std::weak_ptr<bool> alive = m_alive;
    auto finish = [watched, alive](int status, std::string message, bool withHeaders) {
        if (watched->recorded || alive.expired()) return;
        watched->recorded = true;
        auto& r = *watched->record;
        r.status = status;
        r.message = std::move(message);
        r.durationMs = watched->stopwatch.elapsedMilliseconds();
        if (!withHeaders) r.headers.reset();
        Performance::instance().dataCenter().push(watched->record);
    };
    // Connected before the caller can connect: these run first, and only read.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, finish] {
        const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!code.isValid() || followsRedirect(*reply, code.toInt())) return;
        finish(code.toInt(), headMessage(*reply, code.toInt()), true);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, finish] {
        const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (code.isValid()) {
            // A redirect the reply meant to follow but could not: that head is its answer.
            finish(code.toInt(), headMessage(*reply, code.toInt()), true);
            return;
        }
        finish(-1, reply->errorString().toStdString(), false);
    });
}

}  // namespace ha
