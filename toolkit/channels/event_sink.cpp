/*
 * Turns each send on a sink into a closure posted to the event loop, which later hands the channel
 * name, the activation and the payload to the Messenger. The closures hold copies of the sink's
 * fields, so the sink itself may be gone before they run.
 */
#include "toolkit/channels/event_sink.h"

#include "toolkit/async/event_loop.h"
#include "toolkit/channels/messenger.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/singletons.h"

namespace toolkit {
namespace {
// Delivery happens on the UI thread, whichever thread the producer sent from.
template <class Fn>
void deliverLater(Fn fn) {
    post([fn = std::move(fn)] {
        // Looked up when the closure runs, not when it is posted: with no messenger left by then,
        // the send is dropped.
        if (Singleton<Messenger>::exists()) fn(Messenger::instance());
    });
}
}  // namespace

void EventSink::success(Json event) const {
    deliverLater([channel = m_channel, activation = m_activation, event = std::move(event)](Messenger& m) {
        m.deliverEvent(channel, activation, event);
    });
}

void EventSink::error(std::string code, std::string message, Json details) const {
    auto error =
        std::make_exception_ptr(PlatformException(std::move(code), std::move(message), std::move(details)));
    deliverLater([channel = m_channel, activation = m_activation, error](Messenger& m) {
        m.deliverError(channel, activation, error);
    });
}

void EventSink::endOfStream() const {
    deliverLater([channel = m_channel, activation = m_activation](Messenger& m) {
        m.deliverDone(channel, activation);
    });
}

bool EventSink::isCurrent() const {
    // Unlike the sends, this reads the messenger's state directly instead of posting.
    requireUiThread("EventSink::isCurrent");
    return Singleton<Messenger>::exists() &&
           Messenger::instance().isCurrentActivation(m_channel, m_activation);
}

}  // namespace toolkit
