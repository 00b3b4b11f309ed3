// Cloud replies as they come off the wire: the input is the whole answer (status line,
// headers, body) a loopback server writes to the request service for an API call before
// it closes the connection, again for every redirect the answer names. Whatever it
// holds, the call ends, with a reply or an HttpError, and nothing else escapes.
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <string>

#include "fuzz/fuzz_support.h"
#include "pelk_video_paly/apis/http_types.h"
#include "pelk_video_paly/apis/request_service.h"
#include "toolkit/async/task.h"
#include "toolkit/time/fake_clock.h"

namespace {

// Answers every request with the current input, then closes.
class ScriptedServer {
public:
    ScriptedServer() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { onConnection(); });
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + "/fuzz"; }
    QByteArray answer;

private:
    void onConnection() {
        while (auto* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (!socket->readAll().contains("\r\n\r\n")) return;
                socket->write(answer);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }
    QTcpServer m_server;
};

toolkit::Task<void> call(std::string url, bool* done) {
    try {
        co_await pelk::service().request(std::move(url));
    } catch (const pelk::HttpError&) {
        // A refused reply: what the callers handle.
    }
    *done = true;
}

// The soonest pending timer's due time, or -1.
std::int64_t soonestDue(const toolkit::FakeClock& clock) {
    const auto origins = clock.pendingTimerOrigins();
    if (origins.empty()) return -1;
    return std::max<std::int64_t>(std::stoll(origins.front().substr(origins.front().rfind("due in ") + 7)),
                                  0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScriptedServer server;
    toolkit::FakeClock clock;
    server.answer = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bool done = false;
    toolkit::detach(call(server.url(), &done));
    // The sockets are real; time-outs and retry waits run on the fake clock, which jumps
    // whenever the loopback has nothing more to say.
    for (int idle = 0; !done;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 2);
        clock.flush();
        if (done) break;
        if (++idle < 50) continue;
        idle = 0;
        const auto due = soonestDue(clock);
        if (due >= 0) clock.advance(due);
    }
    fuzzsupport::finishInput();
    return 0;
}
