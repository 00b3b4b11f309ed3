#pragma once

#include <cstdint>
#include <optional>

#include "high_available/frame/scroll_sampler.h"
#include "high_available/stages.h"

namespace ha {

// Frames per second from the gaps between frame beginnings, once the user has touched
// a page; a pause of half a second or more starts the count again.
class FrameFpsNewRecorder : public BaseRecorder {
public:
    FrameFpsNewRecorder();
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;

private:
    void onBeginFrame();

    ScrollSampler m_sampler;
    OffsetSlots m_offsets;
    std::optional<std::int64_t> m_lastBeginMs;
    std::int64_t m_lastEndMs = 0;
    std::int64_t m_accumulatedMs = 0;
    int m_frames = 0;
};

}  // namespace ha
