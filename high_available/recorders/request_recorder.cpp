#include "high_available/recorders/request_recorder.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <utility>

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

// One request under way: what it was opened with and since when. The record (its page
// and time are the opening's) is filled in only once the outcome is known: the request
// is implicitly shared, so keeping it costs a reference, and its address and headers are
// read once, only for the reply that is recorded.
struct Watched {
    Watched(QNetworkAccessManager::Operation operation_, const QNetworkRequest& request_,
            std::weak_ptr<bool> alive_)
        : operation(operation_), request(request_), alive(std::move(alive_)) {
        stopwatch.start();
    }

    QNetworkAccessManager::Operation operation;
    QNetworkRequest request;
    std::weak_ptr<bool> alive;
    std::shared_ptr<RequestUploadData> record = std::make_shared<RequestUploadData>();
    toolkit::Stopwatch stopwatch;
    bool recorded = false;

    void finish(int status, std::string message, bool withHeaders) {
        if (recorded || alive.expired()) return;
        recorded = true;
        record->durationMs = stopwatch.elapsedMilliseconds();
        record->status = status;
        record->message = std::move(message);
        const QByteArray url = request.url().toEncoded();
        record->url.assign(url.constData(), static_cast<std::size_t>(url.size()));
        record->method = RequestRecorder::methodOf(operation, request);
        if (withHeaders) record->headers = headersOf(request);
        Performance::instance().dataCenter().push(std::exchange(record, nullptr));
    }

    static std::map<std::string, std::string> headersOf(const QNetworkRequest& request) {
        std::map<std::string, std::string> headers;
        for (const auto& name : request.rawHeaderList()) {
            const QByteArray value = request.rawHeader(name);
            headers.emplace(std::string(name.constData(), static_cast<std::size_t>(name.size())),
                            std::string(value.constData(), static_cast<std::size_t>(value.size())));
        }
        return headers;
    }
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
    auto watched = std::make_shared<Watched>(operation, request, m_alive);
    // Connected before the caller can connect: these run first, and only read.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, watched] {
        const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!code.isValid() || watched->recorded || followsRedirect(*reply, code.toInt())) return;
        watched->finish(code.toInt(), headMessage(*reply, code.toInt()), true);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, watched] {
        if (watched->recorded) return;
        const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (code.isValid()) {
            // A redirect the reply meant to follow but could not: that head is its answer.
            watched->finish(code.toInt(), headMessage(*reply, code.toInt()), true);
            return;
        }
        watched->finish(-1, reply->errorString().toStdString(), false);
    });
}

}  // namespace ha
