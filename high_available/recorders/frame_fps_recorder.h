#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "high_available/frame/frame_data.h"
#include "high_available/frame/scroll_sampler.h"
#include "high_available/stages.h"

namespace ha {

// Collects the toolkit's frame timings once the user has touched a page, with the
// scroll positions at the start and the end of each batch.
class FrameFpsRecorder : public BaseRecorder {
public:
    FrameFpsRecorder();
    ~FrameFpsRecorder() override;
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;
    // The toolkit's frame-timings callback.
    void onTimings(const std::vector<FrameTiming>& timings);

private:
    ScrollSampler m_sampler;
    OffsetSlots m_offsets;
    std::int64_t m_lastPushMs = 0;
    int m_callbackId;
};

}  // namespace ha
