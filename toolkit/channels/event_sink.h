#pragma once

#include <cstdint>
#include <string>

#include "toolkit/json/json.h"

namespace toolkit {

// The platform side's handle for sending events to the app's listeners. Each
// activation of a stream (a first listener after none) hands out a sink of its own;
// once that activation ends, what its sink still sends is dropped, so a late event
// of an old producer never reaches the listeners of a new one.
class EventSink {
public:
    EventSink() = default;
    EventSink(std::string channel, std::uint64_t activation)
        : m_channel(std::move(channel)), m_activation(activation) {}

    // May be called from any thread: the event reaches the listeners on the UI thread.
    void success(Json event) const;
    void error(std::string code, std::string message = {}, Json details = nullptr) const;
    void endOfStream() const;

    bool isValid() const { return !m_channel.empty(); }
    // Whether the stream is still in the activation this sink was given for.
    bool isCurrent() const;

private:
    std::string m_channel;
    std::uint64_t m_activation = 0;
};

}  // namespace toolkit
