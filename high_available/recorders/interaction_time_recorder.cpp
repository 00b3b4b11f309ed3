/*
 * Finds the moment a newly opened page is ready and reports it at most once per opening. A route
 * change other than a pop starts recording, and each frame end restarts a quiet timer. Recording
 * finishes as soon as the content covers the page fully, or when no frame has ended for the quiet
 * time. A pop or the app's disappearance ends it without a result.
 */
#include "high_available/recorders/interaction_time_recorder.h"

#include "high_available/frame/scroll_sampler.h"
#include "high_available/page_time/cover_calculate.h"
#include "high_available/page_time/page_time_data.h"
#include "high_available/performance.h"
#include "toolkit/ui/widget_tree.h"

namespace ha {

InteractionTimeRecorder::InteractionTimeRecorder(std::int64_t quietMs)
    : BaseRecorder({typeid(RouterEvent), typeid(RenderEvent), typeid(AppStatusEvent)}), m_quietMs(quietMs) {}

void InteractionTimeRecorder::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    if (const auto* route = dynamic_cast<const RouterEvent*>(event.get())) {
        if (route->kind == RouterEventType::pop) {
            stopRecording();
            return;
        }
        m_recording = true;
        m_resultSent = false;
        m_page = route->page;
        return;
    }
    if (const auto* status = dynamic_cast<const AppStatusEvent*>(event.get())) {
        if (status->kind == AppStatusEventType::disappear) stopRecording();
        return;
    }
    const auto* render = dynamic_cast<const RenderEvent*>(event.get());
    if (render && render->kind == RenderEventType::endFrame && m_recording) onEndFrame(rootWidgetOf(*render));
}

void InteractionTimeRecorder::onEndFrame(QWidget* root) {
    m_lastFrameMs = toolkit::Clock::nowMs();
    m_stopwatch.stop();
    m_stopwatch.reset();
    m_stopwatch.start();
    m_quietTimer.cancel();
    // Opening another page does not cancel the timer, so the callback carries the page it was
    // armed for and does nothing once the recorder has moved on.
    const auto page = m_page;
    m_quietTimer = toolkit::Timer::singleShot(m_quietMs, [this, page] {
        if (m_page == page) finishByQuiet();
    });
    if (!root) return;
    m_root = root;
    // Checked after the timer is armed, because finishing here also cancels that timer.
    if (CoverCalculate::calculateCoverage(root).isFull()) finishByCoverage();
}

void InteractionTimeRecorder::finishByQuiet() {
    if (m_resultSent) return;
    // The last frame's time is reported, not the timer's: with a last frame at 5000 and a quiet
    // time of 1000, the timer fires at about 6000 and 5000 is sent. A page without content by then
    // gets no result, and its recording still ends.
    if (toolkit::widget_tree::showsContent(m_root.data())) sendResult(m_lastFrameMs);
    stopRecording();
}

void InteractionTimeRecorder::finishByCoverage() {
    if (m_resultSent) return;
    sendResult(toolkit::Clock::nowMs());
    stopRecording();
}

void InteractionTimeRecorder::sendResult(std::int64_t momentMs) {
    m_resultSent = true;
    if (m_page)
        Performance::instance().dataCenter().push(std::make_shared<InteractionTimeData>(m_page, momentMs));
}

void InteractionTimeRecorder::stopRecording() {
    m_recording = false;
    m_quietTimer.cancel();
    m_stopwatch.stop();
    m_page.reset();
    m_root.clear();
}

}  // namespace ha
