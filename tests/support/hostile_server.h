#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "toolkit/time/clock.h"

namespace testenv {

// A loopback HTTP server for tests that play a hostile or foreign host. By default it
// binds 127.0.0.2, an address of this machine that no cookie scope knows, records the
// head of every request and answers 200 "ok". A test sets `answer` to redirect, drip
// (a byte per second of the fake clock), stall, or send a body without end.
class HostileServer : public QObject {
public:
    struct Request {
        std::string method;
        std::string path;
        std::map<std::string, std::vector<std::string>> headers;  // lower-case names
        bool has(const std::string& lowerName) const { return headers.contains(lowerName); }
    };
    enum class Body { once, drip, stall, endless };
    struct Answer {
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: text/plain\r\n\r\n";
        QByteArray body = "ok";
        Body mode = Body::once;
    };

    explicit HostileServer(const QHostAddress& address = QHostAddress(QStringLiteral("127.0.0.2")));
    ~HostileServer() override;

    // "http://<address>:<port>" followed by `path`.
    std::string url(const std::string& path = "/") const;
    const std::vector<Request>& requests() const { return m_requests; }
    // Whether any request came with the header.
    bool sawHeader(const std::string& lowerName) const;
    // Bytes written so far, heads and bodies, over all connections.
    qint64 bytesSent() const { return m_sent; }

    std::function<Answer(const Request&)> answer = [](const Request&) { return Answer{}; };

    // A redirect answer to `location`.
    static Answer redirect(const std::string& location, int status = 302);

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void feed(const QPointer<QTcpSocket>& socket);
    void dripNext(const QPointer<QTcpSocket>& socket);

    QTcpServer m_server;
    QHostAddress m_address;
    std::vector<Request> m_requests;
    std::map<QTcpSocket*, QByteArray> m_buffers;
    std::map<QTcpSocket*, Answer> m_answers;
    std::vector<toolkit::ScopedTimer> m_drips;
    qint64 m_sent = 0;
};

}  // namespace testenv
