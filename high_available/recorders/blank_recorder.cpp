/*
 * Judges whether a pushed page has drawn anything once a fixed delay has passed. A push arms a
 * one-shot timer, frame ends keep the root widget up to date, and the timer's check looks at that
 * widget. Another route change or the app's disappearance cancels a pending check.
 */
#include "high_available/recorders/blank_recorder.h"

#include "high_available/frame/scroll_sampler.h"
#include "high_available/performance.h"
#include "high_available/upload_data.h"
#include "toolkit/ui/widget_tree.h"

namespace ha {

BlankRecorder::BlankRecorder()
    : BaseRecorder({typeid(RenderEvent), typeid(RouterEvent), typeid(AppStatusEvent)}) {}

void BlankRecorder::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    if (const auto* route = dynamic_cast<const RouterEvent*>(event.get())) {
        // Forgetting the old root keeps the check from judging the previous page. If no frame end
        // supplies a new one in time, the check ends without a report.
        m_root = nullptr;
        m_check.cancel();
        if (route->kind == RouterEventType::push)
            m_check = toolkit::Timer::singleShot(kCheckDelayMs, [this] { check(); });
        return;
    }
    if (const auto* status = dynamic_cast<const AppStatusEvent*>(event.get())) {
        if (status->kind == AppStatusEventType::disappear) m_check.cancel();
        return;
    }
    const auto* render = dynamic_cast<const RenderEvent*>(event.get());
    if (render && render->kind == RenderEventType::endFrame) {
        if (QWidget* root = rootWidgetOf(*render)) m_root = root;
    }
}

void BlankRecorder::check() {
    // A window that went away or was hidden shows nothing to judge.
    if (!m_root || !toolkit::widget_tree::isAttached(m_root)) return;
    if (toolkit::widget_tree::showsContent(m_root)) return;
    Performance::instance().dataCenter().push(std::make_shared<BlankUploadData>());
}

}  // namespace ha
