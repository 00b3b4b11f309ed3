#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/replies.h"
#include "toolkit/channels/line_frame.h"

namespace shell {

// A request or broadcast the shell sends to the window: "EVENT [DATA-JSON]" or
// "broadcast EVENT [DATA-JSON]"; the data defaults to an empty object.
struct ShellCommand {
    bool broadcast = false;
    std::string event;
    Json data = Json::object();
};
// The command a text line holds, or why it holds none.
std::variant<ShellCommand, std::string> parseCommand(std::string_view line);

// The shell's end of the bridge to one window: serves a local socket that only this
// user can open, answers the window's requests from the reply table, sends the
// shell's own requests and broadcasts, and logs every message as one JSON line.
class ShellSession : public QObject {
    Q_OBJECT
public:
    using Log = std::function<void(const Json& entry)>;

    ShellSession(const Replies& replies, Log log, QObject* parent = nullptr);

    // Starts listening under a fresh random name; the full name of the socket, or an
    // empty text when it cannot listen.
    QString listen();
    QString socketPath() const { return m_server.fullServerName(); }

    // Sent once the window has sent its set-up fact (its bridge then answers); before
    // that the commands wait.
    void send(ShellCommand command);
    bool windowReady() const { return m_ready; }
    // Reads what the window has written and not yet been read: before the shell exits.
    void drain() { readFrames(); }
    // The `nth` request (from 1) of `event` is never answered, as a busy or hung shell
    // leaves it; it is logged as "held".
    void hold(std::string event, int nth) { m_holds[std::move(event)] = nth; }

private:
    void accept();
    void readFrames();
    void handleFrame(std::string_view line);
    void handleRequest(const Json& message);
    void handleReply(const Json& message);
    void write(const char* method, const Json& message);
    void sendNow(const ShellCommand& command);

    const Replies& m_replies;
    Log m_log;
    QLocalServer m_server;
    QPointer<QLocalSocket> m_window;
    toolkit::LineSplitter m_splitter;
    bool m_ready = false;
    std::vector<ShellCommand> m_waiting;
    std::set<std::string> m_pending;
    std::map<std::string, int> m_holds;
    std::map<std::string, int> m_requestCounts;
    std::uint64_t m_nextId = 1;
};

}  // namespace shell
