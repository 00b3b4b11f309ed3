#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/async/subscription.h"
#include "toolkit/json/json.h"

namespace toolkit {

// The platform side's handle for sending events to the app's listeners.
class EventSink {
public:
    EventSink() = default;
    explicit EventSink(std::string channel) : m_channel(std::move(channel)) {}
    void success(Json event) const;
    void error(std::string code, std::string message = {}, Json details = nullptr) const;
    void endOfStream() const;
    bool isValid() const { return !m_channel.empty(); }

private:
    std::string m_channel;
};

struct StreamHandler {
    std::function<void(const Json& arguments, EventSink sink)> onListen;
    std::function<void(const Json& arguments)> onCancel;
};

class EventChannel {
public:
    explicit EventChannel(std::string name);

    const std::string& name() const { return m_name; }

    using OnEvent = std::function<void(const Json&)>;
    using OnError = std::function<void(std::exception_ptr)>;
    using OnDone = std::function<void()>;

    // App side: the first listener makes the platform side start sending, the last
    // one to cancel makes it stop. Events arrive through the event loop.
    Subscription listen(OnEvent onEvent, OnError onError = {}, OnDone onDone = {},
                        Json arguments = nullptr) const;

    // Platform side.
    void setStreamHandler(StreamHandler handler) const;

private:
    std::string m_name;
};

}  // namespace toolkit
