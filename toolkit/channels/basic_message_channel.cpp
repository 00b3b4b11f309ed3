/*
 * Puts a codec between values and the byte messenger. Sending encodes the message and decodes the
 * reply; an installed handler works the other way round, decoding what arrives and encoding its
 * answer.
 */
#include "toolkit/channels/basic_message_channel.h"

#include "toolkit/channels/binary_messenger.h"

namespace toolkit {
namespace {

Task<BinaryReply> handleEncoded(std::shared_ptr<const StandardMessageCodec> codec,
                                BasicMessageChannel::MessageHandler handler, Bytes message) {
    // A throw from here on fails the task, and the messenger's answerBytes turns that into a reply
    // of none plus a report.
    StandardValue decoded = codec->decodeMessage(message);
    const StandardValue reply = co_await handler(std::move(decoded));
    co_return codec->encodeMessage(reply);
}

}  // namespace

BasicMessageChannel::BasicMessageChannel(std::string name, std::shared_ptr<const StandardMessageCodec> codec,
                                         ChannelSide side)
    : m_name(std::move(name)), m_codec(std::move(codec)), m_side(side) {}

Task<std::optional<StandardValue>> BasicMessageChannel::send(StandardValue message) const {
    // Encoded before the first suspension: the channel object may be gone afterwards.
    auto codec = m_codec;
    const BinaryReply reply =
        co_await BinaryMessenger::instance().send(m_side, m_name, codec->encodeMessage(message));
    if (!reply) co_return std::nullopt;
    co_return codec->decodeMessage(*reply);
}

void BasicMessageChannel::setMessageHandler(MessageHandler handler) const {
    if (!handler) {
        BinaryMessenger::instance().setMessageHandler(m_side, m_name, {});
        return;
    }
    // The closure holds the codec and the handler, not this channel, so messages are still
    // answered after the channel object is gone.
    BinaryMessenger::instance().setMessageHandler(
        m_side, m_name, [codec = m_codec, handler = std::move(handler)](Bytes message) {
            return handleEncoded(codec, handler, std::move(message));
        });
}

}  // namespace toolkit
