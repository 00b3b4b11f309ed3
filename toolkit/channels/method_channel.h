#pragma once

#include <functional>
#include <string>

#include "toolkit/async/task.h"
#include "toolkit/json/json.h"

namespace toolkit {

struct MethodCall {
    std::string method;
    Json arguments;
};

// Answers a call from the other side; a thrown PlatformException reaches the caller.
using MethodCallHandler = std::function<Task<Json>(MethodCall)>;

// Which end of a channel an endpoint is: the app, or the native plug-in (or shell)
// that serves it. Calls made on one side reach the handler of the other.
enum class ChannelSide { app, platform };

class MethodChannel {
public:
    explicit MethodChannel(std::string name, ChannelSide side = ChannelSide::app);

    const std::string& name() const { return m_name; }

    // Delivered through the event loop, never inside this call. Fails with
    // MissingPluginException when the other side has no handler.
    [[nodiscard]] Task<Json> invokeMethod(std::string method, Json arguments = nullptr) const;

    // Handles calls from the other side; an empty handler removes it.
    void setMethodCallHandler(MethodCallHandler handler) const;

private:
    std::string m_name;
    ChannelSide m_side;
};

}  // namespace toolkit
