/*
 * Carries byte messages between the two sides through the event loop. A send posts the delivery
 * and returns the reply's future; the posted step looks up the other side's handler, runs it and
 * completes that reply. Copies of the completer travel with the posted work and into answerBytes,
 * so the reply stays open while the handler is suspended.
 */
#include "toolkit/channels/binary_messenger.h"

#include "toolkit/async/completer.h"
#include "toolkit/core/singletons.h"

namespace toolkit {
namespace {

Task<void> answerBytes(BinaryMessageHandler handler, Bytes message, Completer<BinaryReply> reply) {
    try {
        reply.complete(co_await handler(std::move(message)));
    } catch (...) {
        // A byte channel has no error reply of its own: the sender sees none, and the
        // failure is reported here where it happened.
        reply.complete(std::nullopt);
        reportUncaught(std::current_exception());
    }
}

}  // namespace

BinaryMessenger& BinaryMessenger::instance() {
    return Singleton<BinaryMessenger>::instance();
}

void BinaryMessenger::setMessageHandler(ChannelSide side, const std::string& channel,
                                        BinaryMessageHandler handler) {
    auto& table = side == ChannelSide::app ? m_appHandlers : m_platformHandlers;
    if (handler) {
        table[channel] = std::move(handler);
    } else {
        table.erase(channel);
    }
}

bool BinaryMessenger::hasMessageHandler(ChannelSide side, const std::string& channel) const {
    const auto& table = side == ChannelSide::app ? m_appHandlers : m_platformHandlers;
    return table.count(channel) != 0;
}

Task<BinaryReply> BinaryMessenger::send(ChannelSide from, const std::string& channel, Bytes message) {
    Completer<BinaryReply> reply;
    const ChannelSide to = from == ChannelSide::app ? ChannelSide::platform : ChannelSide::app;
    post([to, channel, message = std::move(message), reply]() mutable {
        BinaryMessageHandler handler;
        // The lookup waits until delivery, so a handler set or removed after the send still
        // counts. The messenger itself may be gone by then, which also gives a reply of none.
        if (Singleton<BinaryMessenger>::exists()) {
            const auto& table =
                to == ChannelSide::app ? instance().m_appHandlers : instance().m_platformHandlers;
            // Copied out of the table, so a handler that replaces or removes itself while running
            // does not destroy the function being run.
            if (auto it = table.find(channel); it != table.end()) handler = it->second;
        }
        if (!handler) {
            reply.complete(std::nullopt);
            return;
        }
        detach(answerBytes(std::move(handler), std::move(message), reply));
    });
    return reply.future();
}

}  // namespace toolkit
