/*
 * Computes a frame rate from the gaps between touched frame beginnings and pushes it with the
 * scroll offsets gathered at frame ends. The count goes on until more than a second has built up,
 * then starts again.
 */
#include "high_available/recorders/frame_fps_new_recorder.h"

#include "high_available/frame/frame_data.h"
#include "high_available/performance.h"
#include "toolkit/time/clock.h"

namespace ha {

FrameFpsNewRecorder::FrameFpsNewRecorder()
    : BaseRecorder({typeid(RenderEvent), typeid(RouterEvent), typeid(UserInputEvent)}) {}

void FrameFpsNewRecorder::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    m_sampler.onEvent(*event);
    if (dynamic_cast<const RouterEvent*>(event.get())) {
        m_offsets.clear();
        return;
    }
    const auto* render = dynamic_cast<const RenderEvent*>(event.get());
    if (!render || !m_sampler.touched()) return;
    if (render->kind == RenderEventType::beginFrame) {
        onBeginFrame();
        return;
    }
    m_lastEndMs = toolkit::Clock::nowMs();
    m_sampler.sampleInto(m_offsets, *render);
}

void FrameFpsNewRecorder::onBeginFrame() {
    const std::int64_t now = toolkit::Clock::nowMs();
    if (!m_lastBeginMs) m_lastBeginMs = now;
    // The pause runs from the last frame end to this beginning, so one slow frame does not count
    // as a pause.
    if (now - m_lastEndMs >= 500) {
        m_accumulatedMs = 0;
        m_frames = 0;
    } else {
        m_accumulatedMs += now - *m_lastBeginMs;
        ++m_frames;
    }
    m_lastBeginMs = now;
    if (m_accumulatedMs <= 1000) return;
    // Gaps of 16 ms pass the limit at the 63rd, with 1008 ms: 63 * 1000 / 1008 gives 62.5.
    const double fps = m_frames * 1000.0 / static_cast<double>(m_accumulatedMs);
    m_accumulatedMs = 0;
    m_frames = 0;
    auto data = std::make_shared<FrameTimingDataNew>(fps, m_offsets.start, m_offsets.end);
    m_offsets.clear();
    Performance::instance().dataCenter().push(data);
}

}  // namespace ha
