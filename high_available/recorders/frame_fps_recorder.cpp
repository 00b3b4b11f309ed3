/*
 * Joins two streams: frame ends fill the offset slots, and the timings callback sends each
 * accepted batch together with them. The callback is registered on construction and captures this
 * recorder, so the destructor has to remove it.
 */
#include "high_available/recorders/frame_fps_recorder.h"

#include "high_available/binding/frame_timings.h"
#include "high_available/performance.h"
#include "toolkit/core/singletons.h"
#include "toolkit/time/clock.h"

namespace ha {

FrameFpsRecorder::FrameFpsRecorder()
    : BaseRecorder({typeid(RenderEvent), typeid(RouterEvent), typeid(UserInputEvent)}),
      m_callbackId(FrameTimings::instance().addTimingsCallback(
          [this](const std::vector<FrameTiming>& timings) { onTimings(timings); })) {}

FrameFpsRecorder::~FrameFpsRecorder() {
    // FrameTimings may be gone before this recorder; asking first avoids calling instance() on it
    // then.
    if (toolkit::Singleton<FrameTimings>::exists())
        FrameTimings::instance().removeTimingsCallback(m_callbackId);
}

void FrameFpsRecorder::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    m_sampler.onEvent(*event);
    if (const auto* route = dynamic_cast<const RouterEvent*>(event.get())) {
        m_offsets.clear();
        if (route->kind == RouterEventType::push) m_lastPushMs = toolkit::Clock::nowMs();
        return;
    }
    const auto* render = dynamic_cast<const RenderEvent*>(event.get());
    if (!render || render->kind != RenderEventType::endFrame || !m_sampler.touched()) return;
    m_sampler.sampleInto(m_offsets, *render);
}

void FrameFpsRecorder::onTimings(const std::vector<FrameTiming>& timings) {
    if (!m_sampler.touched() || timings.empty()) return;
    // Batches within the first second after a push are dropped, and the offsets stay for a later
    // one. After a push at 2000, a batch at 2999 is dropped and one at 3000 is accepted.
    if (toolkit::Clock::nowMs() - m_lastPushMs <= 999) return;
    auto data = std::make_shared<FrameTimingData>(timings, m_offsets.start, m_offsets.end);
    // Emptied so that the next batch starts with its own offsets.
    m_offsets.clear();
    Performance::instance().dataCenter().push(data);
}

}  // namespace ha
