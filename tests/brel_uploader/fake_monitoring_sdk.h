#pragma once

#include <memory>
#include <vector>

#include "toolkit/async/completer.h"
#include "toolkit/channels/method_channel.h"
#include "toolkit/json/json.h"

namespace testsdk {

// The monitoring SDK's channel, answered by the test: "init" waits until the test
// answers it; every "brelReport" is kept.
class FakeMonitoringSdk {
public:
    FakeMonitoringSdk();
    ~FakeMonitoringSdk();

    void answerInit();
    void failInit();

    std::vector<toolkit::Json> initCalls() const { return m_state->inits; }
    // The "brelReport" arguments received so far, in order.
    const std::vector<toolkit::Json>& reports() const { return m_state->reports; }

private:
    struct State {
        std::vector<toolkit::Json> inits;
        std::vector<toolkit::Json> reports;
        toolkit::Completer<toolkit::Json> init;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace testsdk
