/*
 * Reads HTTP requests from loopback sockets, records them and answers from scripted answers or
 * registered handlers. Bytes collect in a buffer per socket until a whole request can be taken
 * out; it is then either parked in the held list or passed through `answerFor` to `send`.
 * Everything is driven by socket signals and timers, so an event loop must be running. A socket
 * can vanish while its answer is held or delayed, which is why those paths carry a QPointer and
 * test it before writing.
 */
#include "fake_cloud/fake_cloud_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <memory>
#include <stdexcept>

#include "toolkit/time/clock.h"

namespace fake_cloud {

namespace {

// Writes an open-ended body the way `trickle` says, for as long as the connection lasts.
void trickleBody(const QPointer<QTcpSocket>& socket, HttpAnswer::Trickle trickle) {
    using Trickle = HttpAnswer::Trickle;
    // The head has been sent by now; the connection just stays open without a body.
    if (trickle == Trickle::stall) return;
    if (trickle == Trickle::drip) {
        toolkit::Timer::periodic(1000, socket.data(), [socket] {
            if (socket) socket->write(" ");
        });
        return;
    }
    // Kept a few chunks ahead of the reader, not all at once: this process stays small.
    constexpr qint64 kChunk = 256 * 1024;
    // 50 MiB is 200 chunks of 256 KiB, after which the connection is closed.
    constexpr qint64 kHuge = 50LL * 1024 * 1024;
    // Shared, because connecting copies the lambda: the first direct call and the later signal
    // calls must add to one count.
    auto written = std::make_shared<qint64>(0);
    auto refill = [socket, trickle, written, chunk = QByteArray(kChunk, ' ')] {
        // Tops the socket's queue up to four chunks (1 MiB) and stops; `bytesWritten` calls this
        // again as the reader takes data.
        while (socket && socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() < 4 * kChunk) {
            if (trickle == Trickle::huge && *written >= kHuge) return socket->disconnectFromHost();
            socket->write(chunk);
            *written += kChunk;
        }
    };
    QObject::connect(socket.data(), &QTcpSocket::bytesWritten, socket.data(), refill);
    refill();
}

}  // namespace

FakeCloudServer::FakeCloudServer() {
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { onConnection(); });
}

FakeCloudServer::~FakeCloudServer() {
    close();
}

bool FakeCloudServer::listen(quint16 port) {
    return m_server.listen(QHostAddress::LocalHost, port);
}

void FakeCloudServer::close() {
    m_server.close();
    // Signals are disconnected first because `abort` emits `disconnected`, whose handler would
    // erase from the map this loop is walking. That handler no longer runs, so the socket is
    // scheduled for deletion here.
    for (auto& [socket, buffer] : m_buffers) {
        QObject::disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
    m_buffers.clear();
}

quint16 FakeCloudServer::port() const {
    return m_server.serverPort();
}

std::string FakeCloudServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port());
}

// Registering the same method and path again replaces the handler.
void FakeCloudServer::route(const std::string& method, const std::string& path, Handler handler) {
    m_routes[{method, path}] = std::move(handler);
}

// Prefixes are tried in the order they were added and the first match wins, so a narrower one has
// to be added before a wider one.
void FakeCloudServer::routePrefix(const std::string& method, const std::string& prefix, Handler handler) {
    m_prefixRoutes.push_back({{method, prefix}, std::move(handler)});
}

void FakeCloudServer::script(const std::string& method, const std::string& path, HttpAnswer answer,
                             int times) {
    // Answers queue behind those already scripted for the route; a count of zero or less adds
    // nothing.
    auto& queue = m_scripted[{method, path}];
    for (int i = 0; i < times; ++i) queue.push_back(answer);
}

std::vector<HttpRequest> FakeCloudServer::requestsTo(const std::string& path) const {
    std::vector<HttpRequest> out;
    for (const auto& request : m_requests)
        if (request.path == path) out.push_back(request);
    return out;
}

void FakeCloudServer::onConnection() {
    // One signal may stand for several waiting connections, so all of them are taken.
    while (auto* socket = m_server.nextPendingConnection()) {
        m_buffers[socket] = {};
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.erase(socket);
            socket->deleteLater();
        });
    }
}

// A read may bring part of a request or several at once. The loop answers each complete one and
// leaves the remainder buffered for the next read.
void FakeCloudServer::onReadable(QTcpSocket* socket) {
    if (auto it = m_buffers.find(socket); it != m_buffers.end()) it->second += socket->readAll();
    // Answering may close the connection (a dropped answer, a broken request), which
    // forgets its buffer: look it up again for every request.
    while (true) {
        auto it = m_buffers.find(socket);
        if (it == m_buffers.end()) return;
        std::optional<HttpRequest> request;
        try {
            request = takeRequest(it->second);
        } catch (const std::runtime_error&) {
            socket->abort();
            return;
        }
        if (!request) return;
        request->atMs = toolkit::Clock::nowMs();
        // Recorded before the hold check, so a test can see that a request has arrived while it is
        // still unanswered.
        m_requests.push_back(*request);
        if (m_holding.contains({request->method, request->path})) {
            m_held.emplace_back(QPointer<QTcpSocket>(socket), *request);
            continue;
        }
        send(QPointer<QTcpSocket>(socket), answerFor(*request));
    }
}

// Affects requests that arrive from now on.
void FakeCloudServer::hold(const std::string& method, const std::string& path) {
    m_holding.insert({method, path});
}

void FakeCloudServer::release(const std::string& method, const std::string& path) {
    m_holding.erase({method, path});
    // The list is moved out and rebuilt: requests for other routes go back in their old order.
    // Answers are worked out now, so one scripted during the hold still applies.
    auto held = std::move(m_held);
    m_held.clear();
    for (auto& [socket, request] : held) {
        if (request.method == method && request.path == path) {
            send(socket, answerFor(request));
        } else {
            m_held.emplace_back(std::move(socket), std::move(request));
        }
    }
}

// A scripted answer comes first, then the exact route, then a prefix, and finally a JSON 404.
// Used-up queues stay in the map, hence the check for empty.
HttpAnswer FakeCloudServer::answerFor(const HttpRequest& request) {
    const std::pair<std::string, std::string> key{request.method, request.path};
    if (auto scripted = m_scripted.find(key); scripted != m_scripted.end() && !scripted->second.empty()) {
        auto answer = std::move(scripted->second.front());
        scripted->second.pop_front();
        return answer;
    }
    if (auto handler = m_routes.find(key); handler != m_routes.end()) return handler->second(request);
    for (const auto& [route, handler] : m_prefixRoutes)
        if (route.first == request.method && request.path.rfind(route.second, 0) == 0)
            return handler(request);
    return HttpAnswer::json(R"({"status":404,"code":404,"message":"no such route"})", 404);
}

void FakeCloudServer::send(const QPointer<QTcpSocket>& socket, const HttpAnswer& answer) {
    // Captures copies, since it may run after the caller's answer is gone.
    auto write = [socket, answer] {
        if (!socket) return;
        if (answer.drop) {
            socket->abort();
            return;
        }
        if (answer.trickle != HttpAnswer::Trickle::none) {
            socket->write(encodeOpenEndedHead(answer));
            return trickleBody(socket, answer.trickle);
        }
        const QByteArray bytes = encodeAnswer(answer);
        if (!answer.cutBodyAt) {
            socket->write(bytes);
            return;
        }
        // Everything before the body is kept, plus the first `cutBodyAt` bytes of it: a 100-byte
        // head with a cut at 10 sends 110 bytes. `disconnectFromHost` lets these go out before
        // closing, whereas `abort` would discard them.
        socket->write(bytes.left(bytes.size() - answer.body.size() + *answer.cutBodyAt));
        socket->disconnectFromHost();
    };
    // Without a delay the answer is written at once, inside the caller's loop.
    if (answer.delayMs <= 0) return write();
    toolkit::Timer::singleShot(answer.delayMs, socket.data(), write);
}

}  // namespace fake_cloud
