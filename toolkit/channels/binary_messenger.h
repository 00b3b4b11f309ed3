#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "toolkit/async/task.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/channels/standard_value.h"

namespace toolkit {

// A reply on a byte channel; none when nobody on the other side answers.
using BinaryReply = std::optional<Bytes>;
using BinaryMessageHandler = std::function<Task<BinaryReply>(Bytes message)>;

// The in-process carrier of byte messages between the app and the plug-ins, one
// handler per channel and side. Used on the UI thread only.
class BinaryMessenger {
public:
    static BinaryMessenger& instance();

    // An empty handler removes it.
    void setMessageHandler(ChannelSide side, const std::string& channel, BinaryMessageHandler handler);
    bool hasMessageHandler(ChannelSide side, const std::string& channel) const;

    // Delivered through the event loop, never inside this call. Without a handler on
    // the other side, or when the handler fails, the reply is none.
    [[nodiscard]] Task<BinaryReply> send(ChannelSide from, const std::string& channel, Bytes message);

private:
    std::map<std::string, BinaryMessageHandler> m_appHandlers;
    std::map<std::string, BinaryMessageHandler> m_platformHandlers;
};

}  // namespace toolkit
