/*
 * Forwards calls and handler registrations to the Messenger, adding this endpoint's name and side.
 * Handlers are kept there, not here, so setting one replaces any set through another endpoint with
 * the same name and side.
 */
#include "toolkit/channels/method_channel.h"

#include "toolkit/async/event_loop.h"
#include "toolkit/channels/messenger.h"

namespace toolkit {

MethodChannel::MethodChannel(std::string name, ChannelSide side) : m_name(std::move(name)), m_side(side) {}

Task<Json> MethodChannel::invokeMethod(std::string method, Json arguments) const {
    requireUiThread("MethodChannel::invokeMethod");
    return Messenger::instance().send(m_side, m_name, MethodCall{std::move(method), std::move(arguments)});
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const {
    requireUiThread("MethodChannel::setMethodCallHandler");
    Messenger::instance().setHandler(m_side, m_name, std::move(handler));
}

}  // namespace toolkit
