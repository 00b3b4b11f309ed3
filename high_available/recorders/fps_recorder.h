#pragma once

#include "high_available/frame/scroll_sampler.h"
#include "high_available/stages.h"
#include "toolkit/time/stopwatch.h"

namespace ha {

// Times every frame from its beginning to its end; after a touch also samples the
// scroll positions with it.
class FpsRecorder : public BaseRecorder {
public:
    FpsRecorder();
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;
    const ScrollSampler& sampler() const { return m_sampler; }

private:
    toolkit::Stopwatch m_stopwatch;
    ScrollSampler m_sampler;
};

}  // namespace ha
