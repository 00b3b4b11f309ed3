#include "toolkit/channels/messenger.h"

#include <algorithm>
#include <atomic>

#include "toolkit/async/completer.h"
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
    } catch (const OwnerGone&) {
        return error;  // the caller is going with the process, not to be answered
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

std::uint64_t Messenger::newIdentity() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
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

void Messenger::activateLater(const std::string& channel) {
    post([channel] {
        if (!Singleton<Messenger>::exists()) return;
        auto& streams = instance().m_streams;
        auto it = streams.find(channel);
        // Listeners gone meanwhile, or already started: nothing to do.
        if (it == streams.end() || it->second.listeners.empty() || it->second.activation != 0) return;
        auto& stream = it->second;
        if (!stream.handler.onListen) return;
        stream.activation = newIdentity();
        auto onListen = stream.handler.onListen;
        onListen(stream.arguments, EventSink(channel, stream.activation));
    });
}

std::uint64_t Messenger::addListener(const std::string& channel, Listener listener, const Json& arguments) {
    listener.id = newIdentity();
    const auto id = listener.id;
    auto& stream = m_streams[channel];
    const bool first = stream.listeners.empty();
    stream.listeners.push_back(std::make_shared<const Listener>(std::move(listener)));
    if (first) {
        stream.arguments = arguments;
        activateLater(channel);
    }
    return id;
}

void Messenger::removeListener(const std::string& channel, std::uint64_t id) {
    auto it = m_streams.find(channel);
    if (it == m_streams.end()) return;
    auto& stream = it->second;
    std::erase_if(stream.listeners, [id](const std::shared_ptr<const Listener>& l) { return l->id == id; });
    if (stream.listeners.empty() && stream.activation != 0) {
        // From here on, whatever the ended activation's sink still sends is dropped.
        stream.activation = 0;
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
    stream.activation = 0;
    // Listeners that came before the platform side was ready start it now.
    if (!stream.listeners.empty() && stream.handler.onListen) {
        activateLater(channel);
    }
}

bool Messenger::isCurrentActivation(const std::string& channel, std::uint64_t activation) const {
    auto it = m_streams.find(channel);
    return it != m_streams.end() && activation != 0 && it->second.activation == activation;
}

template <class Fn>
void Messenger::forEachListener(const std::string& channel, std::uint64_t activation, Fn&& fn) {
    if (!isCurrentActivation(channel, activation)) return;
    // Listeners may cancel while being called: the snapshot keeps the running one alive.
    const auto snapshot = m_streams.find(channel)->second.listeners;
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

void Messenger::deliverEvent(const std::string& channel, std::uint64_t activation, const Json& event) {
    forEachListener(channel, activation, [&](const Listener& l) {
        if (l.onEvent) l.onEvent(event);
    });
}

void Messenger::deliverError(const std::string& channel, std::uint64_t activation, std::exception_ptr error) {
    forEachListener(channel, activation, [&](const Listener& l) {
        if (l.onError) l.onError(error);
    });
}

void Messenger::deliverDone(const std::string& channel, std::uint64_t activation) {
    forEachListener(channel, activation, [&](const Listener& l) {
        if (l.onDone) l.onDone();
    });
}

}  // namespace toolkit
