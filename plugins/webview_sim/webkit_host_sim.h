#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/task.h"
#include "toolkit/channels/standard_value.h"

namespace webview_sim {

// The macOS WebKit host: answers every host-API operation, records the messages in
// the order they arrive, and sends the host's callbacks to the player.
class WebKitHostSim {
public:
    WebKitHostSim();
    ~WebKitHostSim();
    WebKitHostSim(const WebKitHostSim&) = delete;
    WebKitHostSim& operator=(const WebKitHostSim&) = delete;

    struct Message {
        std::string operation;  // group and operation, "WKWebViewHostApi.create"
        toolkit::ValueList arguments;
    };
    const std::vector<Message>& messages() const { return m_messages; }
    std::vector<std::string> operations() const;
    std::vector<Message> messagesOf(const std::string& operation) const;
    void clearMessages() { m_messages.clear(); }

    // What an operation answers from now on: its result, or an error list.
    void answerWith(const std::string& operation, toolkit::StandardValue result);
    void failWith(const std::string& operation, std::string code, toolkit::StandardValue message,
                  toolkit::StandardValue details);
    // Stops answering an operation at all, as a host without that channel.
    void unregister(const std::string& operation);

    // Sends a callback as the host does; none when the player does not answer.
    [[nodiscard]] toolkit::Task<std::optional<toolkit::StandardValue>> sendCallback(
        const std::string& operation, toolkit::ValueList arguments);

    // Every host-API operation ("group.operation").
    static const std::vector<std::string>& hostOperations();

private:
    [[nodiscard]] toolkit::Task<toolkit::StandardValue> handle(std::string operation,
                                                               toolkit::StandardValue message);

    std::vector<Message> m_messages;
    std::map<std::string, toolkit::ValueList> m_replies;
};

}  // namespace webview_sim
