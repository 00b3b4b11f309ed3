#pragma once

#include <exception>
#include <functional>
#include <string>

#include "toolkit/async/subscription.h"
#include "toolkit/channels/event_sink.h"
#include "toolkit/json/json.h"

namespace toolkit {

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
