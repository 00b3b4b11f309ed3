#include "toolkit/channels/messenger.h"

#include <algorithm>

#include "toolkit/async/uncaught.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/singletons.h"

namespace toolkit {
namespace {

// Only a reply crosses a channel, never the other side's own exception: a failure the
// handler did not express as a PlatformException arrives as one with the code "error"
// and its text, so callers need to catch one kind only.
std::exception_ptr asChannelError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const PlatformException&) {
        return error;
    } catch (const MissingPluginException&) {
        return error;
    } catch (...) {
        return std::make_exception_ptr(PlatformException("error", describeException(error)));
    }
}

Task<void> answer(MethodCallHandler handler, MethodCall call, Completer<Json> reply) {
    try {
        reply.complete(co_await handler(std::move(call)));
    } catch (...) {
        reply.completeError(asChannelError(std::current_exception()));
    }
}

}  // namespace

Messenger& Messenger::instance() {
    return Singleton<Messenger>::instance();
}

void Messenger::setHandler(ChannelSide side, const std::string& channel, MethodCallHandler handler) {
    auto& table = side == ChannelSide::app ? m_appHandlers : m_platformHandlers;
    if (handler) {
        table[channel] = std::move(handler);
    } else {
        table.erase(channel);
    }
}

bool Messenger::hasHandler(ChannelSide side, const std::string& channel) const {
    const auto& table = side == ChannelSide::app ? m_appHandlers : m_platformHandlers;
    return table.count(channel) != 0;
}

Task<Json> Messenger::send(ChannelSide from, const std::string& channel, MethodCall call) {
    Completer<Json> reply;
    const ChannelSide to = from == ChannelSide::app ? ChannelSide::platform : ChannelSide::app;
    post([to, channel, call = std::move(call), reply]() mutable {
        // The messenger may have been reset since the call was made.
        const bool alive = Singleton<Messenger>::exists();
        const auto* table = !alive                   ? nullptr
                            : to == ChannelSide::app ? &instance().m_appHandlers
                                                     : &instance().m_platformHandlers;
        auto it = table ? table->find(channel) : decltype(table->find(channel)){};
        if (!table || it == table->end()) {
            reply.completeError(MissingPluginException("No implementation found for method " + call.method +
                                                       " on channel " + channel));
            return;
        }
        // The handler is copied: it may replace itself while it runs.
        detach(answer(it->second, std::move(call), reply));
    });
    // The caller waits on the future alone: only the delivering side holds the
    // completer, so a call that can no longer be answered fails instead of hanging.
    return reply.future();
}

std::uint64_t Messenger::addListener(const std::string& channel, Listener listener, const Json& arguments) {
    listener.id = m_nextListener++;
    const auto id = listener.id;
    auto& stream = m_streams[channel];
    const bool first = stream.listeners.empty();
    stream.listeners.push_back(std::make_shared<const Listener>(std::move(listener)));
    if (first) {
        stream.arguments = arguments;
        post([channel] {
            if (!Singleton<Messenger>::exists()) return;
            auto& streams = instance().m_streams;
            auto it = streams.find(channel);
            if (it == streams.end() || it->second.listeners.empty() || it->second.active) return;
            if (!it->second.handler.onListen) return;
            it->second.active = true;
            auto onListen = it->second.handler.onListen;
            onListen(it->second.arguments, EventSink(channel));
        });
    }
    return id;
}

void Messenger::removeListener(const std::string& channel, std::uint64_t id) {
    auto it = m_streams.find(channel);
    if (it == m_streams.end()) return;
    auto& stream = it->second;
    std::erase_if(stream.listeners, [id](const std::shared_ptr<const Listener>& l) { return l->id == id; });
    if (stream.listeners.empty() && stream.active) {
        stream.active = false;
        if (stream.handler.onCancel) {
            auto onCancel = stream.handler.onCancel;
            auto args = stream.arguments;
            post([onCancel, args] { onCancel(args); });
        }
    }
}

void Messenger::setStreamHandler(const std::string& channel, StreamHandler handler) {
    auto& stream = m_streams[channel];
    stream.handler = std::move(handler);
    stream.active = false;
    // Listeners that came before the platform side was ready start it now.
    if (!stream.listeners.empty() && stream.handler.onListen) {
        stream.active = true;
        auto onListen = stream.handler.onListen;
        auto args = stream.arguments;
        post([onListen, args, channel] { onListen(args, EventSink(channel)); });
    }
}

template <class Fn>
void Messenger::forEachListener(const std::string& channel, Fn&& fn) {
    auto it = m_streams.find(channel);
    if (it == m_streams.end()) return;
    // Listeners may cancel while being called: the snapshot keeps the running one alive.
    const auto snapshot = it->second.listeners;
    for (const auto& l : snapshot) {
        auto again = m_streams.find(channel);
        if (again == m_streams.end()) return;
        const auto& now = again->second.listeners;
        if (std::find(now.begin(), now.end(), l) == now.end()) continue;
        // One failing listener must not keep the event from the others.
        try {
            fn(*l);
        } catch (...) {
            reportUncaught(std::current_exception());
        }
    }
}

void Messenger::deliverEvent(const std::string& channel, const Json& event) {
    forEachListener(channel, [&](const Listener& l) {
        if (l.onEvent) l.onEvent(event);
    });
}

void Messenger::deliverError(const std::string& channel, std::exception_ptr error) {
    forEachListener(channel, [&](const Listener& l) {
        if (l.onError) l.onError(error);
    });
}

void Messenger::deliverDone(const std::string& channel) {
    forEachListener(channel, [&](const Listener& l) {
        if (l.onDone) l.onDone();
    });
}

MethodChannel::MethodChannel(std::string name, ChannelSide side) : m_name(std::move(name)), m_side(side) {}

Task<Json> MethodChannel::invokeMethod(std::string method, Json arguments) const {
    return Messenger::instance().send(m_side, m_name, MethodCall{std::move(method), std::move(arguments)});
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const {
    Messenger::instance().setHandler(m_side, m_name, std::move(handler));
}

void EventSink::success(Json event) const {
    post([channel = m_channel, event = std::move(event)] {
        if (Singleton<Messenger>::exists()) Messenger::instance().deliverEvent(channel, event);
    });
}

void EventSink::error(std::string code, std::string message, Json details) const {
    auto error =
        std::make_exception_ptr(PlatformException(std::move(code), std::move(message), std::move(details)));
    post([channel = m_channel, error] {
        if (Singleton<Messenger>::exists()) Messenger::instance().deliverError(channel, error);
    });
}

void EventSink::endOfStream() const {
    post([channel = m_channel] {
        if (Singleton<Messenger>::exists()) Messenger::instance().deliverDone(channel);
    });
}

EventChannel::EventChannel(std::string name) : m_name(std::move(name)) {}

Subscription EventChannel::listen(OnEvent onEvent, OnError onError, OnDone onDone, Json arguments) const {
    auto id = Messenger::instance().addListener(
        m_name, Messenger::Listener{0, std::move(onEvent), std::move(onError), std::move(onDone)}, arguments);
    return Subscription([channel = m_name, id] {
        if (Singleton<Messenger>::exists()) Messenger::instance().removeListener(channel, id);
    });
}

void EventChannel::setStreamHandler(StreamHandler handler) const {
    Messenger::instance().setStreamHandler(m_name, std::move(handler));
}

}  // namespace toolkit
