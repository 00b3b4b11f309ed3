#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fake_cloud/http_exchange.h"

class QTcpSocket;

namespace fake_cloud {

using Handler = std::function<HttpAnswer(const HttpRequest&)>;

// A loopback HTTP/1.1 server that stands in for the cloud. Each route ("POST",
// "/1/clouddrive/file/v2/play") has a handler; a test can put answers in front of a
// route's handler, each used for one request, to script failures and delays. Delays
// run on the process clock, so a test on the fake clock moves them. Every request is
// recorded.
class FakeCloudServer : public QObject {
public:
    FakeCloudServer();
    ~FakeCloudServer() override;

    // Binds 127.0.0.1; port 0 takes a free one.
    bool listen(quint16 port = 0);
    void close();
    quint16 port() const;
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;

    void route(const std::string& method, const std::string& path, Handler handler);
    // Every path under `prefix` ("/media/") that has no exact route.
    void routePrefix(const std::string& method, const std::string& prefix, Handler handler);
    // The next `times` requests to the route get `answer` instead of the handler's.
    void script(const std::string& method, const std::string& path, HttpAnswer answer, int times = 1);

    // Requests to the route wait unanswered, off the clock, until `release`: a service
    // that is slow for exactly as long as a test wants.
    void hold(const std::string& method, const std::string& path);
    // Answers the held requests of the route and stops holding it.
    void release(const std::string& method, const std::string& path);

    const std::vector<HttpRequest>& requests() const { return m_requests; }
    std::vector<HttpRequest> requestsTo(const std::string& path) const;

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    HttpAnswer answerFor(const HttpRequest& request);
    void send(const QPointer<QTcpSocket>& socket, const HttpAnswer& answer);

    QTcpServer m_server;
    std::map<std::pair<std::string, std::string>, Handler> m_routes;
    std::vector<std::pair<std::pair<std::string, std::string>, Handler>> m_prefixRoutes;
    std::map<std::pair<std::string, std::string>, std::deque<HttpAnswer>> m_scripted;
    std::vector<HttpRequest> m_requests;
    std::map<QTcpSocket*, QByteArray> m_buffers;
    std::set<std::pair<std::string, std::string>> m_holding;
    std::vector<std::pair<QPointer<QTcpSocket>, HttpRequest>> m_held;
};

}  // namespace fake_cloud
