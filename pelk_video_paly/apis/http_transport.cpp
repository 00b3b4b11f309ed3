#include "pelk_video_paly/apis/http_transport.h"

#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include "toolkit/async/completer.h"
#include "toolkit/core/errors.h"
#include "toolkit/json/json_parse.h"
#include "toolkit/time/clock.h"

namespace pelk {

namespace {

ReplyHeaderMap readHeaders(const QNetworkReply& reply) {
    ReplyHeaderMap out;
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        auto& values = out[name.toLower().toStdString()];
        // The access manager folds repeated Set-Cookie lines with a newline.
        const auto parts = name.compare("set-cookie", Qt::CaseInsensitive) == 0 ? value.split('\n')
                                                                                : QList<QByteArray>{value};
        for (const auto& part : parts) values.push_back(part.toStdString());
    }
    return out;
}

bool isJsonType(const std::vector<std::string>& contentType) {
    return !contentType.empty() && contentType.front().find("json") != std::string::npos;
}

// Starts the access manager's request; a form body is built now and owned by the reply.
QNetworkReply* start(QNetworkAccessManager& manager, const RequestOptions& request) {
    QNetworkRequest wire(request.uri());
    wire.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    wire.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Only reads follow redirects on their own; a redirected write comes back as its
    // 3xx reply, whose cookies the chain then keeps for the location.
    if (request.method != "GET" && request.method != "HEAD")
        wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : request.headers)
        wire.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    const auto verb = QByteArray::fromStdString(request.method);
    if (request.form) {
        auto* form = request.form();
        // The form's own type names the boundary; a plain "multipart/form-data" would not.
        wire.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
        wire.setRawHeader("Content-Type", "multipart/form-data; boundary=" + form->boundary());
        auto* reply = manager.sendCustomRequest(wire, verb, form);
        form->setParent(reply);
        return reply;
    }
    if (request.data)
        return manager.sendCustomRequest(wire, verb, QByteArray::fromStdString(request.bodyText()));
    return manager.sendCustomRequest(wire, verb);
}

}  // namespace

toolkit::Task<HttpReply> sendOnce(QNetworkAccessManager& manager, RequestOptions request,
                                  CancelToken cancelToken) {
    if (cancelToken.isCancelled()) throw HttpError(HttpErrorType::cancel, request, "request cancelled");

    QPointer<QNetworkReply> reply = start(manager, request);
    toolkit::Completer<void> finished;
    bool headArrived = false;
    bool cancelled = false;
    bool timedOut = false;
    toolkit::ScopedTimer timeout;
    auto arm = [&](std::int64_t ms) {
        if (ms <= 0) return timeout.cancel();
        timeout = toolkit::Timer::singleShot(ms, reply.data(), [&] {
            timedOut = true;
            reply->abort();
        });
    };
    arm(request.connectTimeoutMs);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        headArrived = true;
        arm(request.receiveTimeoutMs);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] { arm(request.receiveTimeoutMs); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [&] {
        timeout.cancel();
        finished.complete();
    });
    const auto listener = cancelToken.onCancel([&] {
        cancelled = true;
        if (reply) reply->abort();
    });
    co_await finished.future();
    cancelToken.removeListener(listener);
    timeout.cancel();
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply.data(), [](QNetworkReply* r) { r->deleteLater(); });
    if (cancelled) throw HttpError(HttpErrorType::cancel, request, "request cancelled");
    if (!reply) throw HttpError(HttpErrorType::connectionError, request, "the network access went away");
    if (timedOut) {
        throw HttpError(headArrived ? HttpErrorType::receiveTimeout : HttpErrorType::connectionTimeout,
                        request, "request timed out");
    }
    const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        throw HttpError(HttpErrorType::connectionError, request, reply->errorString().toStdString());
    }

    HttpReply out;
    out.statusCode = status.toInt();
    out.statusMessage = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
    out.headers = readHeaders(*reply);
    out.realUri = reply->url();
    const auto bytes = reply->readAll();
    const bool success = out.statusCode >= 200 && out.statusCode <= 299;
    if (!request.rawBody && isJsonType(out.headerValues("content-type")) && !bytes.isEmpty()) {
        try {
            toolkit::JsonLimits limits;
            if (request.maxJsonBytes > 0) limits.maxTextBytes = request.maxJsonBytes;
            out.data = toolkit::parseJson(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), limits);
        } catch (const toolkit::FormatError& error) {
            out.data = bytes.toStdString();
            out.request = request;
            if (success)
                throw HttpError(HttpErrorType::unknown, request, error.what(), std::move(out),
                                /*formatCause=*/true);
        }
    } else {
        out.data = bytes.toStdString();
    }
    out.request = request;
    if (!success) {
        auto message = "status " + std::to_string(out.statusCode);
        throw HttpError(HttpErrorType::badResponse, std::move(request), std::move(message), std::move(out));
    }
    co_return out;
}

}  // namespace pelk
