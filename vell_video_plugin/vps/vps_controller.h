#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/async/task.h"
#include "vell_video_plugin/vps/vps_request_info.h"

class QNetworkAccessManager;

namespace vell {

// Where parse requests go. The service's own hosts are not part of this app: both
// addresses are set by whoever uses the client.
struct VpsEndpoints {
    QUrl production;
    QUrl test;
    std::string pageUrl;  // the fixed page the service is asked about
};
void setVpsEndpoints(VpsEndpoints endpoints);
const VpsEndpoints& vpsEndpoints();

// One video-parse request: turns a page address into a playable URL.
class VpsController : public QObject {
    Q_OBJECT
public:
    using OnSuccess = std::function<void(const VpsRequestInfo&, const ParsedVideoInfo&)>;
    // The message is absent when the service's own code is reported.
    using OnFailure = std::function<void(std::int64_t, std::optional<std::string>, const VpsRequestInfo&)>;

    VpsController(VpsRequestInfo request, OnSuccess onSuccess, OnFailure onFailure,
                  QObject* parent = nullptr);
    ~VpsController() override;

    void sendFlvRequest();
    bool isBusy() const { return m_busy; }

    // The frame header every request starts with, shared by all requests.
    static std::array<std::uint8_t, 16>& header();

private:
    [[nodiscard]] toolkit::Task<void> post(QByteArray body);
    void fail(std::int64_t code, std::optional<std::string> message);

    VpsRequestInfo m_request;
    OnSuccess m_onSuccess;
    OnFailure m_onFailure;
    bool m_busy = false;
    QNetworkAccessManager* m_network;
};

}  // namespace vell
