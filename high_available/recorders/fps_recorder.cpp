/*
 * Times frames with a stopwatch between their begin and end events and pushes a raw record for
 * each, plus a second one while the sampler reports a touch. The sampler sees every event first,
 * so its touch state is current when the frame is judged.
 */
#include "high_available/recorders/fps_recorder.h"

#include "high_available/frame/frame_data.h"
#include "high_available/performance.h"

namespace ha {

FpsRecorder::FpsRecorder()
    : BaseRecorder({typeid(RenderEvent), typeid(RouterEvent), typeid(UserInputEvent)}) {}

void FpsRecorder::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    m_sampler.onEvent(*event);
    const auto* render = dynamic_cast<const RenderEvent*>(event.get());
    if (!render) return;
    if (render->kind == RenderEventType::beginFrame) {
        m_stopwatch.stop();
        m_stopwatch.reset();
        m_stopwatch.start();
        return;
    }
    QWidget* root = rootWidgetOf(*render);
    const bool touched = m_sampler.touched();
    const auto offsets = touched && root ? m_sampler.getScrollOffset(root) : std::nullopt;
    // A frame end without a matching begin has no measured time and gives no data.
    if (!m_stopwatch.isRunning()) return;
    m_stopwatch.stop();
    const std::int64_t elapsed = m_stopwatch.elapsedMicroseconds();
    auto& data = Performance::instance().dataCenter();
    data.push(std::make_shared<RawFrameData>(elapsed, offsets));
    if (touched) data.push(std::make_shared<FrameData>(elapsed, offsets));
}

}  // namespace ha
