#pragma once

#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "toolkit/channels/line_frame.h"
#include "toolkit/channels/method_channel.h"

namespace toolkit {

// Carries one channel to another process over a local socket: the app's calls become
// lines written to the socket, and each line read from it becomes a call to the app.
// The platform side of the channel is this link; the other process plays the plug-in.
// A line that is not a well-formed frame is dropped with a log line. When the socket
// is gone the app's calls are dropped too: the app keeps running without its peer.
class LineSocketLink : public QObject {
    Q_OBJECT
public:
    // Frames that arrive before the app has a handler on the channel wait, up to this
    // many; beyond, the oldest go.
    static constexpr std::size_t kMaxQueuedFrames = 1024;

    // Takes the socket's platform side of `channel`. The socket, connected or still
    // connecting, becomes the link's child.
    LineSocketLink(std::string channel, QLocalSocket* socket, QObject* parent = nullptr);
    ~LineSocketLink() override;
    LineSocketLink(const LineSocketLink&) = delete;
    LineSocketLink& operator=(const LineSocketLink&) = delete;

    const std::string& channel() const { return m_channel; }
    // Hands what has been written to the system at once: for a process about to exit.
    void flush();
    std::size_t droppedFrames() const { return m_dropped; }
    std::size_t queuedFrames() const { return m_queue.size(); }

private:
    void readAvailable();
    void handleLine(std::string_view line);
    void drop(const std::string& reason);
    void deliverQueued();
    void writeFrame(const MethodCall& call);
    void writePending();
    [[nodiscard]] static Task<void> deliver(std::string channel, MethodCall call);

    std::string m_channel;
    QPointer<QLocalSocket> m_socket;
    LineSplitter m_splitter;
    std::deque<MethodCall> m_queue;
    // Lines for the peer while the socket connects.
    std::vector<std::string> m_outbox;
    std::size_t m_dropped = 0;
    bool m_toldGone = false;
};

}  // namespace toolkit
