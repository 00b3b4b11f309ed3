#include "toolkit/channels/line_socket_link.h"

#include "toolkit/async/task.h"
#include "toolkit/channels/messenger.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/log.h"
#include "toolkit/core/redact.h"
#include "toolkit/core/singletons.h"

namespace toolkit {
namespace {

Task<Json> written() {
    co_return Json();
}

}  // namespace

LineSocketLink::LineSocketLink(std::string channel, QLocalSocket* socket, QObject* parent)
    : QObject(parent), m_channel(std::move(channel)), m_socket(socket) {
    socket->setParent(this);
    connect(socket, &QLocalSocket::readyRead, this, &LineSocketLink::readAvailable);
    connect(socket, &QLocalSocket::connected, this, &LineSocketLink::writePending);
    connect(socket, &QLocalSocket::disconnected, this,
            [this] { qCInfo(lcChannels, "the peer of channel %s went away", m_channel.c_str()); });
    Messenger::instance().setHandler(ChannelSide::platform, m_channel, [this](MethodCall call) {
        // The app's handler is in place by the time it first calls out (it binds it when
        // it is created), so frames held for it can go now.
        deliverQueued();
        writeFrame(call);
        return written();
    });
    // Bytes may have come before the link was made.
    if (socket->bytesAvailable() > 0) readAvailable();
}

LineSocketLink::~LineSocketLink() {
    if (Singleton<Messenger>::exists())
        Messenger::instance().setHandler(ChannelSide::platform, m_channel, {});
}

void LineSocketLink::flush() {
    // The event loop will not run again to finish the connection or the writes, so this
    // waits for them, a bounded time: a peer that does not read must not hold the exit.
    constexpr int kExitWaitMs = 2000;
    if (m_socket && m_socket->state() == QLocalSocket::ConnectingState)
        m_socket->waitForConnected(kExitWaitMs);
    writePending();
    if (m_socket && m_socket->state() == QLocalSocket::ConnectedState && m_socket->bytesToWrite() > 0) {
        m_socket->waitForBytesWritten(kExitWaitMs);
    }
}

void LineSocketLink::readAvailable() {
    if (!m_socket) return;
    m_splitter.feed(
        m_socket->readAll(), [this](std::string_view line) { handleLine(line); },
        [this] { drop("longer than the frame limit"); });
}

void LineSocketLink::handleLine(std::string_view line) {
    if (line.empty() || line == "\r") return;
    auto decoded = decodeLineFrame(line);
    if (auto* error = std::get_if<LineFrameError>(&decoded)) {
        drop(error->reason);
        return;
    }
    if (m_queue.size() >= kMaxQueuedFrames) {
        m_queue.pop_front();
        drop("queue full before the app listened");
    }
    m_queue.push_back(std::move(std::get<MethodCall>(decoded)));
    deliverQueued();
}

void LineSocketLink::drop(const std::string& reason) {
    ++m_dropped;
    qCWarning(lcChannels, "dropped a frame on channel %s: %s", m_channel.c_str(), redact(reason).c_str());
}

void LineSocketLink::deliverQueued() {
    if (!Messenger::instance().hasHandler(ChannelSide::app, m_channel)) return;
    while (!m_queue.empty()) {
        detach(deliver(m_channel, std::move(m_queue.front())));
        m_queue.pop_front();
    }
}

Task<void> LineSocketLink::deliver(std::string channel, MethodCall call) {
    const std::string method = call.method;
    try {
        co_await Messenger::instance().send(ChannelSide::platform, channel, std::move(call));
    } catch (const std::exception& e) {
        // The peer has no way to hear of a refused call; the app logs its own reasons.
        qCDebug(lcChannels, "the app refused a %s call on channel %s: %s", method.c_str(), channel.c_str(),
                redact(e.what()).c_str());
    }
}

void LineSocketLink::writeFrame(const MethodCall& call) {
    const std::string argsText =
        call.arguments.is_string() ? call.arguments.get<std::string>() : call.arguments.dump();
    m_outbox.push_back(encodeLineFrame(call.method, argsText));
    writePending();
}

void LineSocketLink::writePending() {
    // While the socket still connects, lines wait for it.
    if (m_socket && m_socket->state() == QLocalSocket::ConnectingState) return;
    if (!m_socket || m_socket->state() != QLocalSocket::ConnectedState) {
        m_outbox.clear();
        if (!m_toldGone) {
            m_toldGone = true;
            qCInfo(lcChannels, "channel %s has no peer: calls to it are dropped", m_channel.c_str());
        }
        return;
    }
    for (const auto& line : m_outbox) m_socket->write(line.data(), static_cast<qint64>(line.size()));
    m_outbox.clear();
    // Handed to the system now, not when the event loop next runs: the peer gets the
    // line even when this thread stays busy for a while after sending it.
    m_socket->flush();
}

}  // namespace toolkit
