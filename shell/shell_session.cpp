/*
 * Speaks for the shell over a local socket to one player window. Incoming bytes go from readFrames
 * to handleFrame, which sorts the messages into requests, replies and broadcasts; a request is
 * answered from the reply table. In the other direction, send queues commands until the window has
 * made its fact.setup request, and sendNow gives each an id and writes it. The ids of the shell's
 * own requests stay in m_pending until their reply comes. Malformed frames are logged and dropped,
 * and reading goes on with the next.
 */
#include "shell/shell_session.h"

#include <QUuid>

#include "toolkit/core/errors.h"
#include "toolkit/core/redact.h"
#include "toolkit/json/json_parse.h"

namespace shell {
namespace {

const char* const kRequest = "base_req";
const char* const kReply = "base_res";
const char* const kBroadcast = "base_broadcast";

// An absent key and a value of another type both give an empty string, so callers need no check of
// their own.
std::string textOf(const Json& message, const char* key) {
    auto it = message.find(key);
    return it != message.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The cookie text the shell hands the window is the login itself: the log keeps only
// that one was sent. (Secrets under telling names are masked for every line anyway.)
Json loggable(const std::string& event, Json data) {
    if (event == "flutter.updateCookies" && data.is_object() && data.contains("str")) {
        // data is the function's own copy, so masking it leaves the message that is sent
        // unchanged.
        data["str"] = std::string(toolkit::redactedMark);
    }
    return data;
}

Json copyOf(const Json& message, const char* key) {
    auto it = message.find(key);
    return it == message.end() ? Json() : *it;
}

}  // namespace

std::variant<ShellCommand, std::string> parseCommand(std::string_view line) {
    // Each call takes one word off the front of line, so what is left after the event is the data
    // text, spaces included. For broadcast a.b {"x": 1} the calls give "broadcast" and "a.b", and
    // {"x": 1} remains to be parsed.
    auto word = [&line]() {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos) return std::string_view();
        const auto end = line.find_first_of(" \t", start);
        auto found = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        line = end == std::string_view::npos ? std::string_view() : line.substr(end);
        return found;
    };
    ShellCommand command;
    auto event = word();
    if (event == "broadcast") {
        command.broadcast = true;
        event = word();
    }
    if (event.empty()) return std::string("a command names an event");
    command.event = std::string(event);
    if (line.find_first_not_of(" \t\r") != std::string_view::npos) {
        try {
            command.data = toolkit::parseJson(line);
        } catch (const toolkit::FormatError& e) {
            return std::string("the data of ") + command.event + " is not JSON: " + e.what();
        }
    }
    return command;
}

ShellSession::ShellSession(const Replies& replies, Log log, QObject* parent)
    : QObject(parent), m_replies(replies), m_log(std::move(log)) {
    // Only this user may open the socket: the bridge carries the login's cookies.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &ShellSession::accept);
}

QString ShellSession::listen() {
    // A random name keeps shells running side by side apart. The full name returned is what main
    // passes on as --bridge; an empty one means failure.
    const QString name = "pelk-shell-" + QUuid::createUuid().toString(QUuid::Id128);
    if (!m_server.listen(name)) return {};
    return m_server.fullServerName();
}

void ShellSession::accept() {
    // One signal may stand for several waiting peers, so the queue is emptied here.
    while (auto* socket = m_server.nextPendingConnection()) {
        if (m_window) {
            // One window per shell; a second peer is not it.
            m_log(Json{{"kind", "refused_peer"}});
            socket->disconnectFromServer();
            socket->deleteLater();
            continue;
        }
        m_window = socket;
        connect(socket, &QLocalSocket::readyRead, this, &ShellSession::readFrames);
        connect(socket, &QLocalSocket::disconnected, this, [this] { m_log(Json{{"kind", "window_gone"}}); });
        m_log(Json{{"kind", "window_connected"}});
    }
}

void ShellSession::readFrames() {
    if (!m_window) return;
    // One read may end in the middle of a frame or hold several, so the splitter decides where
    // each line ends.
    m_splitter.feed(
        m_window->readAll(), [this](std::string_view line) { handleFrame(line); },
        [this] {
            m_log(Json{{"kind", "bad_frame"}, {"reason", "longer than the frame limit"}});
        });
}

void ShellSession::handleFrame(std::string_view line) {
    if (line.empty()) return;
    auto decoded = toolkit::decodeLineFrame(line);
    if (auto* error = std::get_if<toolkit::LineFrameError>(&decoded)) {
        m_log(Json{{"kind", "bad_frame"}, {"reason", error->reason}});
        return;
    }
    const auto& call = std::get<toolkit::MethodCall>(decoded);
    Json message;
    try {
        // The frame's argument is itself JSON text, so the message is parsed a second time;
        // write() nests it the same way with dump().
        message = toolkit::parseJson(call.arguments.get<std::string>());
    } catch (const toolkit::FormatError& e) {
        m_log(Json{{"kind", "bad_frame"}, {"method", call.method}, {"reason", e.what()}});
        return;
    }
    if (!message.is_object()) {
        m_log(Json{{"kind", "bad_frame"}, {"method", call.method}, {"reason", "not a JSON object"}});
    } else if (call.method == kRequest) {
        handleRequest(message);
    } else if (call.method == kReply) {
        handleReply(message);
    } else if (call.method == kBroadcast) {
        m_log(Json{
            {"kind", "broadcast"}, {"event", copyOf(message, "event")}, {"data", copyOf(message, "data")}});
    } else {
        m_log(Json{{"kind", "bad_frame"}, {"method", call.method}, {"reason", "unknown method"}});
    }
}

void ShellSession::handleRequest(const Json& message) {
    const std::string id = textOf(message, "id");
    const std::string event = textOf(message, "event");
    m_log(Json{{"kind", "request"}, {"id", id}, {"event", event}, {"data", copyOf(message, "data")}});
    // Counted before the comparison, so numbering starts at 1: with a hold at 2, the first and
    // third requests are answered and the second is not.
    const int count = ++m_requestCounts[event];
    if (const auto hold = m_holds.find(event); hold != m_holds.end() && hold->second == count) {
        m_log(Json{{"kind", "held"}, {"id", id}, {"event", event}});
    } else {
        // The window's bridge reads a reply's data as an object even beside an error.
        const Reply reply = m_replies.replyTo(event);
        Json answer{{"id", id}, {"data", reply.data}};
        if (!reply.errMsg.empty()) answer["err_msg"] = reply.errMsg;
        write(kReply, answer);
    }
    // Comes after the answer, so the reply to fact.setup is written ahead of the queued commands.
    // A held fact.setup still opens the queue, and m_ready makes a later one release nothing.
    if (event == "fact.setup" && !m_ready) {
        m_ready = true;
        for (const auto& command : std::exchange(m_waiting, {})) sendNow(command);
    }
}

void ShellSession::handleReply(const Json& message) {
    const std::string id = textOf(message, "id");
    Json entry{{"kind", "reply"}, {"id", copyOf(message, "id")}};
    if (message.contains("data")) entry["data"] = message["data"];
    if (message.contains("err_msg")) entry["err_msg"] = message["err_msg"];
    // erase returns 0 for an id that is not waiting: one never sent, one already answered, or a
    // broadcast's.
    if (m_pending.erase(id) == 0) entry["unknown_id"] = true;
    m_log(entry);
}

void ShellSession::send(ShellCommand command) {
    if (!m_ready) {
        m_waiting.push_back(std::move(command));
        return;
    }
    sendNow(command);
}

void ShellSession::sendNow(const ShellCommand& command) {
    const std::string id = "shell-" + std::to_string(m_nextId++);
    const Json message{{"id", id}, {"event", command.event}, {"data", command.data}};
    // No reply is expected to a broadcast, so only a request's id waits in m_pending.
    if (!command.broadcast) m_pending.insert(id);
    // Logged before the write, so a not_sent entry follows this one when no window is connected.
    m_log(Json{{"kind", command.broadcast ? "sent_broadcast" : "sent_request"},
               {"id", id},
               {"event", command.event},
               {"data", loggable(command.event, command.data)}});
    write(command.broadcast ? kBroadcast : kRequest, message);
}

void ShellSession::write(const char* method, const Json& message) {
    if (!m_window || m_window->state() != QLocalSocket::ConnectedState) {
        m_log(Json{{"kind", "not_sent"}, {"method", method}, {"reason", "no window connected"}});
        return;
    }
    const std::string line = toolkit::encodeLineFrame(method, message.dump());
    m_window->write(line.data(), static_cast<qint64>(line.size()));
}

}  // namespace shell
