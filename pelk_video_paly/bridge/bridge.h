#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "toolkit/async/completer.h"
#include "toolkit/async/task.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/json/json.h"

namespace pelk {

using toolkit::Json;

// The method names of the shell bridge channel.
struct BridgeMethod {
    static constexpr const char* REQ = "base_req";
    static constexpr const char* RES = "base_res";
    static constexpr const char* BROADCAST = "base_broadcast";
};

// Handles one request or broadcast from the shell; its result is the reply's data.
using InboundHandler = std::function<toolkit::Task<Json>(Json data)>;

// The window's end of the request/response channel to the desktop shell.
class Bridge {
public:
    static constexpr const char* channelName = "node2dart";

    Bridge();
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    static Bridge& instance();

    // Sends a request; completes with the reply's data or fails with its err_msg text
    // (as a std::runtime_error whose what() is that text). No time-out.
    [[nodiscard]] toolkit::Task<Json> invoke(const std::string& event, Json args = Json::object());

    // Sends a request nobody waits for (statistics, logs, player events): the same
    // message as invoke's, but only its id is kept, and only for the latest
    // kMaxUnansweredNotices of them, so a shell that never answers costs a bounded
    // amount. An error reply to one still kept goes to the uncaught-error handler.
    void notify(const std::string& event, Json args = Json::object());
    static constexpr std::size_t kMaxUnansweredNotices = 1024;

    // Sends a one-way broadcast.
    void broadcast(const std::string& event);

    // The shell's requests and broadcasts are looked up here.
    void setInboundHandlers(std::map<std::string, InboundHandler> handlers);

    // The decoded object of a message; throws toolkit::FormatError otherwise.
    static Json deserialize(const std::string& text);

    std::size_t pendingRequests() const { return m_tasks.size(); }
    std::size_t unansweredNotices() const { return m_notices.size(); }
    // The ids kept to make new ones unique: those of the current millisecond.
    std::size_t rememberedIds() const { return m_idsThisMs.size(); }

private:
    // An id not used before in this process.
    std::string newRequestId();
    Json requestMessage(const std::string& id, const std::string& event, Json args) const;
    // Whether the reply settled a notice; an error it carries is reported.
    bool settleNotice(const std::string& id, const std::string& errMsg);
    void sendMessage(const char* method, const Json& message);
    [[nodiscard]] toolkit::Task<Json> channelHandler(toolkit::MethodCall call);
    void handleReply(const Json& message);
    void handleRequest(const Json& message);
    void handleBroadcast(const Json& message);
    [[nodiscard]] static toolkit::Task<void> answer(InboundHandler handler, Json data, std::string id);

    toolkit::MethodChannel m_channel;
    // The waiting requests by id. Only these completers settle them: dropping the bridge
    // fails the waits.
    std::unordered_map<std::string, toolkit::Completer<Json>> m_tasks;
    std::map<std::string, InboundHandler> m_handlers;
    // The notices not answered yet: id -> order of sending, and the reverse, oldest first.
    std::unordered_map<std::string, std::uint64_t> m_notices;
    std::map<std::uint64_t, std::string> m_noticeOrder;
    std::uint64_t m_noticeCount = 0;
    // An id starts with its millisecond, so one from an earlier millisecond can never
    // come again: only the ids of the current one are kept to refuse a repeat.
    std::string m_idMs;
    std::unordered_set<std::string> m_idsThisMs;
};

inline Bridge& bridge() {
    return Bridge::instance();
}

// The error value of a rejected request: the reply's err_msg text.
class BridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace pelk
