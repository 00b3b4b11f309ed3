/*
 * Ties a channel name to the shared Messenger, which takes the listeners and the stream handler;
 * calling either method off the UI thread ends the process.
 */
#include "toolkit/channels/event_channel.h"

#include "toolkit/async/event_loop.h"
#include "toolkit/channels/messenger.h"
#include "toolkit/core/singletons.h"

namespace toolkit {

EventChannel::EventChannel(std::string name) : m_name(std::move(name)) {}

Subscription EventChannel::listen(OnEvent onEvent, OnError onError, OnDone onDone, Json arguments) const {
    requireUiThread("EventChannel::listen");
    auto id = Messenger::instance().addListener(
        m_name, Messenger::Listener{0, std::move(onEvent), std::move(onError), std::move(onDone)}, arguments);
    // Captures the name and id, not this object, so the subscription may outlive the channel, and
    // even the Messenger.
    return Subscription([channel = m_name, id] {
        if (Singleton<Messenger>::exists()) Messenger::instance().removeListener(channel, id);
    });
}

void EventChannel::setStreamHandler(StreamHandler handler) const {
    requireUiThread("EventChannel::setStreamHandler");
    Messenger::instance().setStreamHandler(m_name, std::move(handler));
}

}  // namespace toolkit
