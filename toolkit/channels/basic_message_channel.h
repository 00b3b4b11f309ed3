#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/async/task.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/channels/standard_message_codec.h"

namespace toolkit {

// A channel of single messages, each answered by one reply, in the values of its
// codec. There is no method name inside a message: the channel is the operation.
class BasicMessageChannel {
public:
    BasicMessageChannel(std::string name, std::shared_ptr<const StandardMessageCodec> codec,
                        ChannelSide side = ChannelSide::app);

    const std::string& name() const { return m_name; }

    // The decoded reply; none when nobody on the other side answered. FormatError when
    // the reply is malformed.
    [[nodiscard]] Task<std::optional<StandardValue>> send(StandardValue message) const;

    // Answers messages from the other side; an empty handler removes it. A message that
    // does not decode is answered with none.
    using MessageHandler = std::function<Task<StandardValue>(StandardValue message)>;
    void setMessageHandler(MessageHandler handler) const;

private:
    std::string m_name;
    std::shared_ptr<const StandardMessageCodec> m_codec;
    ChannelSide m_side;
};

}  // namespace toolkit
