/*
 * Asks the parse service for a playable URL, unless the preload manager already holds the answer.
 * sendFlvRequest() joins the 16-byte header and the encrypted protobuf message, and the coroutine
 * post() sends them and waits for the reply. The reply then passes a chain of checks, from
 * transport and HTTP status through decryption and decoding to the service's own code, and the
 * first one that does not hold ends the request through fail(). m_busy spans the time from sending
 * to that end, so a controller has at most one request under way.
 */
#include "vell_video_plugin/vps/vps_controller.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include "toolkit/async/completer.h"
#include "toolkit/core/redact.h"
#include "toolkit/net/network_access.h"
#include "vell_video_plugin/core/kit_log.h"
#include "vell_video_plugin/core/video_init.h"
#include "vell_video_plugin/preload/preload_manager.h"
#include "vps/proto/vell_vps.pb.h"

namespace vell {

namespace {

// Given to Qt as the transfer timeout, which aborts a request when no bytes move for this long; it
// does not limit the total duration.
constexpr int kTimeoutMs = 10'000;

// A function-local static is built on first use, so callers do not depend on the initialization
// order of other source files.
VpsEndpoints& endpoints() {
    static VpsEndpoints value;
    return value;
}

// Gives the plain serialized message; the caller encrypts it. Only the resolution comes from the
// request, since isTest merely selects the address in post().
QByteArray requestMessage(const VpsRequestInfo& request) {
    vps::protobuf::FLVRequestPb message;
    message.set_qorvid("");
    message.set_pageurl(vpsEndpoints().pageUrl);
    message.set_resolution(request.resolution);
    message.set_maxresolution("p_1080");
    auto* auth = message.mutable_authinfo();
    auth->set_appid("");
    auth->set_scene("");
    auth->set_noauditcheck(0);
    auto* pack = message.mutable_packinfo();
    for (auto* field : {pack->mutable_sn(), pack->mutable_ver(), pack->mutable_bid(), pack->mutable_pfid()})
        field->clear();
    // Every system this window runs on reports as "android": only iOS differs.
    pack->set_fr("android");
    auto* mobile = message.mutable_mobileinfo();
    mobile->set_imei("");
    mobile->set_ua("");
    mobile->set_width(0);
    mobile->set_height(0);
    std::string bytes;
    message.SerializeToString(&bytes);
    return QByteArray::fromStdString(bytes);
}

}  // namespace

void setVpsEndpoints(VpsEndpoints value) {
    endpoints() = std::move(value);
}
const VpsEndpoints& vpsEndpoints() {
    return endpoints();
}

// Returned by reference, so a write changes the header of all later requests. Its size also tells
// post() how many leading bytes of a reply to skip.
std::array<std::uint8_t, 16>& VpsController::header() {
    static std::array<std::uint8_t, 16> bytes{0, 0, 0x1F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    return bytes;
}

VpsController::VpsController(VpsRequestInfo request, OnSuccess onSuccess, OnFailure onFailure,
                             QObject* parent)
    : QObject(parent),
      m_request(std::move(request)),
      m_onSuccess(std::move(onSuccess)),
      m_onFailure(std::move(onFailure)),
      // The process-wide factory's manager, so that the monitor sees these requests too.
      m_network(toolkit::createNetworkAccessManager().release()) {
    // release() gave up ownership, so the parent link is what deletes the manager together with
    // the controller.
    m_network->setParent(this);
}

VpsController::~VpsController() = default;

void VpsController::fail(std::int64_t code, std::optional<std::string> message) {
    // Cleared before the callback so that the callback can call sendFlvRequest() again without
    // being turned away as busy.
    m_busy = false;
    if (m_onFailure) m_onFailure(code, std::move(message), m_request);
}

void VpsController::sendFlvRequest() {
    auto& preload = PreloadManager::instance().vps();
    // Checked before m_busy, so a preloaded answer is delivered even while a request is under way.
    // The success callback then runs before this method returns.
    if (preload.hasPreloadVps(m_request)) {
        if (auto info = preload.getPreloadInfo(m_request); info && m_onSuccess) m_onSuccess(m_request, *info);
        return;
    }
    // A call during a running request is dropped without a callback.
    if (m_busy) return;
    const auto& adapter = VideoInit::instance().encryptAdapter;
    if (!adapter) {
        // Without a cipher the service cannot read the request; the caller is told at
        // once, and the request still goes out so that the service's answer is logged.
        if (m_onFailure) m_onFailure(-1, std::string("need encrypt method"), m_request);
    }
    header()[3] = 2;
    m_busy = true;
    const auto message = requestMessage(m_request);
    // This constructor copies the bytes, so later changes to the shared header do not reach this
    // body.
    QByteArray body(reinterpret_cast<const char*>(header().data()), static_cast<int>(header().size()));
    if (adapter && adapter->encrypt)
        body += QByteArray::fromStdString(adapter->encrypt(message.toStdString()));
    toolkit::detach(post(body));
}

// Takes the body by value because the coroutine lives on after sendFlvRequest() has returned.
toolkit::Task<void> VpsController::post(QByteArray body) {
    const QPointer<VpsController> self(this);
    const QUrl url = m_request.isTest ? vpsEndpoints().test : vpsEndpoints().production;
    QNetworkRequest request(url);
    request.setRawHeader("content-length", QByteArray::number(body.size()));
    request.setRawHeader("X-Version", "2.0");
    request.setRawHeader("Accept-Encoding", "gzip");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    request.setTransferTimeout(kTimeoutMs);
    qCInfo(lcKitVps) << "vps request" << toolkit::redact(url.toString().toStdString()).c_str() << "headers"
                     << request.rawHeaderList();

    QNetworkReply* reply = m_network->post(request, body);
    toolkit::Completer<void> finished;
    QObject::connect(reply, &QNetworkReply::finished, reply, [finished]() mutable { finished.complete(); });
    auto done = finished.future();
    try {
        co_await std::move(done);
    } catch (const toolkit::CancelledError&) {
        co_return;  // the controller went away with its network access
    }
    // The controller may have been destroyed during the wait, so no member may be touched before
    // this check.
    if (!self) co_return;
    // Deferred because this code may be running inside the reply's own finished signal; the reply
    // stays readable until control returns to the event loop.
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = reply->readAll();
    for (const auto& [name, value] : reply->rawHeaderPairs())
        qCInfo(lcKitVps) << "vps reply header" << name << toolkit::redact(value.toStdString()).c_str();
    // A status of 0 means that no HTTP answer came. Qt also sets an error for a 404, but that has
    // a status and is reported below with code 404.
    if (reply->error() != QNetworkReply::NoError && status == 0) {
        qCWarning(lcKitVps) << "vps request failed:" << reply->errorString();
        fail(-1, std::string());
        co_return;
    }
    qCInfo(lcKitVps) << "vps reply" << status << answer.size() << "bytes";
    if (answer.isEmpty()) {
        // The code is the HTTP status even when that is 200, so a failure callback can receive 200
        // for an empty body.
        fail(status, std::string());
        co_return;
    }
    if (status != 200) {
        fail(status, std::string());
        co_return;
    }
    const auto& adapter = VideoInit::instance().encryptAdapter;
    if (!adapter || !adapter->decrypt) {
        qCWarning(lcKitVps) << "vps reply cannot be read: no decryption method";
        fail(-1, std::string());
        co_return;
    }
    vps::protobuf::FLVResponsePb response;
    // Drops the reply's own 16-byte header: an answer of 116 bytes leaves 100 to decrypt, and one
    // of 16 or fewer leaves an empty payload.
    const auto payload = answer.mid(static_cast<int>(header().size())).toStdString();
    if (!response.ParseFromString(adapter->decrypt(payload))) {
        qCWarning(lcKitVps) << "vps reply does not decode";
        fail(-1, std::string());
        co_return;
    }
    if (response.code() != 0) {
        // Passes the service's code without a message; the other failures in this coroutine pass
        // an empty string.
        fail(response.code(), std::nullopt);
        co_return;
    }
    std::vector<std::string> urls;
    for (const auto& video : response.videolist())
        for (const auto& fragment : video.fragment()) {
            qCInfo(lcKitVps) << "vps fragment" << toolkit::redact(fragment.url()).c_str();
            urls.push_back(fragment.url());
        }
    if (urls.empty()) {
        qCWarning(lcKitVps) << "vps reply has no fragment";
        fail(-1, std::string());
        co_return;
    }
    m_busy = false;
    // Only the first fragment of the first video that has one is handed on; the others are just
    // logged.
    if (m_onSuccess) m_onSuccess(m_request, ParsedVideoInfo{urls.front()});
}

}  // namespace vell
