#pragma once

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

    // Sends a one-way broadcast.
    void broadcast(const std::string& event);

    // The shell's requests and broadcasts are looked up here.
    void setInboundHandlers(std::map<std::string, InboundHandler> handlers);

    // The decoded object of a message; throws toolkit::FormatError otherwise.
    static Json deserialize(const std::string& text);

    std::size_t pendingRequests() const { return m_tasks.size(); }

private:
    // An id not used before in this process.
    std::string newRequestId();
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
    std::unordered_set<std::string> m_usedIds;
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
