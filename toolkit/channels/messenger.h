#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/channels/event_channel.h"
#include "toolkit/channels/method_channel.h"

namespace toolkit {

// The in-process carrier of every channel: who handles calls on each side, and who
// listens to each event channel. Used on the UI thread only.
class Messenger {
public:
    static Messenger& instance();

    // An identity never handed out before in this process, so that a handle kept
    // across a reset of the messenger cannot match something of the new one.
    static std::uint64_t newIdentity();

    void setHandler(ChannelSide side, const std::string& channel, MethodCallHandler handler);
    bool hasHandler(ChannelSide side, const std::string& channel) const;
    [[nodiscard]] Task<Json> send(ChannelSide from, const std::string& channel, MethodCall call);

    struct Listener {
        std::uint64_t id;
        EventChannel::OnEvent onEvent;
        EventChannel::OnError onError;
        EventChannel::OnDone onDone;
    };
    std::uint64_t addListener(const std::string& channel, Listener listener, const Json& arguments);
    void removeListener(const std::string& channel, std::uint64_t id);
    void setStreamHandler(const std::string& channel, StreamHandler handler);

    // Called (through the event loop) by EventSink; dropped unless `activation` is the
    // stream's current one.
    void deliverEvent(const std::string& channel, std::uint64_t activation, const Json& event);
    void deliverError(const std::string& channel, std::uint64_t activation, std::exception_ptr error);
    void deliverDone(const std::string& channel, std::uint64_t activation);
    bool isCurrentActivation(const std::string& channel, std::uint64_t activation) const;

private:
    struct Stream {
        StreamHandler handler;
        // Each listener is kept once and every event calls that same one, so whatever
        // state it carries lives on from one event to the next.
        std::vector<std::shared_ptr<const Listener>> listeners;
        Json arguments;
        // Non-zero while the platform side is sending: the identity of that activation.
        std::uint64_t activation = 0;
    };
    // Starts the platform side for the stream's listeners, through the event loop: a
    // new activation.
    static void activateLater(const std::string& channel);
    template <class Fn>
    void forEachListener(const std::string& channel, std::uint64_t activation, Fn&& fn);

    std::map<std::string, MethodCallHandler> m_appHandlers;
    std::map<std::string, MethodCallHandler> m_platformHandlers;
    std::map<std::string, Stream> m_streams;
};

}  // namespace toolkit
