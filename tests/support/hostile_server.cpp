/*
 * Serves scripted HTTP answers from the event loop. A new connection has its signals wired up, its
 * bytes gather in m_buffers until a request head is complete, and the head is then recorded and
 * passed to `answer`. The answer's head is written at once and its mode decides the body: sent
 * whole, dripped by a timer, withheld, or refilled by feed() whenever bytes have left. Both maps
 * are keyed by socket and cleared when it disconnects.
 */
#include "tests/support/hostile_server.h"

#include <QList>
#include <stdexcept>

namespace testenv {

namespace {
constexpr qint64 kEndlessPiece = 64 * 1024;
}  // namespace

HostileServer::HostileServer(const QHostAddress& address) : m_address(address) {
    // Port 0 lets the system pick a free port; url() reads it back.
    if (!m_server.listen(address, 0)) throw std::runtime_error("the hostile server cannot listen");
    connect(&m_server, &QTcpServer::newConnection, this, &HostileServer::onConnection);
}

HostileServer::~HostileServer() {
    m_drips.clear();
    m_server.close();
}

std::string HostileServer::url(const std::string& path) const {
    return "http://" + m_address.toString().toStdString() + ":" + std::to_string(m_server.serverPort()) +
           path;
}

bool HostileServer::sawHeader(const std::string& lowerName) const {
    for (const auto& request : m_requests)
        if (request.has(lowerName)) return true;
    return false;
}

HostileServer::Answer HostileServer::redirect(const std::string& location, int status) {
    Answer out;
    out.head = "HTTP/1.1 " + QByteArray::number(status) +
               " Moved\r\nLocation: " + QByteArray::fromStdString(location) + "\r\nContent-Length: 0\r\n\r\n";
    // An Answer starts with the body "ok", which would contradict the Content-Length of 0.
    out.body.clear();
    return out;
}

void HostileServer::onConnection() {
    while (auto* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { feed(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.erase(socket);
            m_answers.erase(socket);
            // The socket is still emitting its signal here, so it is deleted later from the event
            // loop.
            socket->deleteLater();
        });
    }
}

void HostileServer::onReadable(QTcpSocket* socket) {
    auto& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const auto end = buffer.indexOf("\r\n\r\n");
    // A head may come in pieces; what has arrived stays in the buffer for the next readyRead.
    if (end < 0) return;
    const auto lines = buffer.left(end).split('\n');
    buffer.remove(0, end + 4);
    Request request;
    const auto first = lines.front().trimmed().split(' ');
    // value() gives an empty string for a missing part, so a malformed first line is recorded too.
    request.method = first.value(0).toStdString();
    request.path = first.value(1).toStdString();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto colon = lines[i].indexOf(':');
        // Skips lines with no colon or with nothing before it.
        if (colon <= 0) continue;
        request.headers[lines[i].left(colon).trimmed().toLower().toStdString()].push_back(
            lines[i].mid(colon + 1).trimmed().toStdString());
    }
    m_requests.push_back(request);
    auto reply = answer(request);
    m_sent += socket->write(reply.head);
    // Must be stored before the switch, because feed() looks the mode up here.
    m_answers[socket] = reply;
    switch (reply.mode) {
        case Body::once:
            m_sent += socket->write(reply.body);
            break;
        case Body::drip:
            dripNext(socket);
            break;
        case Body::stall:
            break;
        case Body::endless:
            feed(socket);
            break;
    }
}

// A body without end: more as soon as the last piece has left.
void HostileServer::feed(const QPointer<QTcpSocket>& socket) {
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) return;
    const auto it = m_answers.find(socket.data());
    // A new piece is queued only once the last has left, which keeps the write buffer at one piece
    // however slowly the client reads.
    if (it == m_answers.end() || it->second.mode != Body::endless || socket->bytesToWrite() > 0) return;
    m_sent += socket->write(QByteArray(kEndlessPiece, 'x'));
}

void HostileServer::dripNext(const QPointer<QTcpSocket>& socket) {
    // The lambda holds its own QPointer copy, which turns null if the socket is deleted within
    // that second; the chain of drips then ends.
    m_drips.push_back(toolkit::Timer::singleShot(1000, this, [this, socket] {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState) return;
        m_sent += socket->write("x");
        dripNext(socket);
    }));
}

}  // namespace testenv
