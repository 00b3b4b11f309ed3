/*
 * Derives scroll time from changes in scroll offsets and sums it, together with jank time, until
 * the page is left. The first processor pushes scroll data into the data centre, and the second
 * adds it up as it comes in. Route changes and the app's disappearance, received as events,
 * trigger the report and start the sums afresh.
 */
#include "high_available/processors/scroll_processors.h"

#include "high_available/frame/frame_math.h"
#include "high_available/performance.h"

namespace ha {

ScrollProcessor::ScrollProcessor() : BaseProcessor({typeid(FrameData)}) {}

void ScrollProcessor::process(const std::shared_ptr<BaseData>& item) {
    const auto* frame = dynamic_cast<const FrameData*>(item.get());
    if (!frame) return;
    if (isScrollByOffset(m_previous, frame->offsets))
        Performance::instance().dataCenter().push(std::make_shared<ScrollData>(frame->durationUs));
    // Stored even when the frame did not count as a scroll, so the next comparison is with the
    // frame directly before it.
    m_previous = frame->offsets;
}

PageScrollDataProcessor::PageScrollDataProcessor() : BaseProcessor({typeid(ScrollData), typeid(JankData)}) {
    Performance::instance().eventCenter().subscribe(this, {typeid(AfterEvent), typeid(AppStatusEvent)});
}

void PageScrollDataProcessor::process(const std::shared_ptr<BaseData>& item) {
    if (const auto* scroll = dynamic_cast<const ScrollData*>(item.get())) m_scrollUs += scroll->durationUs;
    if (const auto* jank = dynamic_cast<const JankData*>(item.get())) m_jankUs += jank->durationUs;
}

void PageScrollDataProcessor::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    auto& pages = Performance::instance().pageInfoCenter();
    if (const auto* status = dynamic_cast<const AppStatusEvent*>(event.get())) {
        if (status->kind == AppStatusEventType::disappear) report(pages.getCurPageInfo());
        return;
    }
    // Only a route change wrapped in an AfterEvent ends a page here; other wrapped events are
    // ignored.
    const auto* after = dynamic_cast<const AfterEvent*>(event.get());
    const auto* route = after ? dynamic_cast<const RouterEvent*>(after->event.get()) : nullptr;
    if (!route) return;
    // A push leaves the page below the new top; a pop leaves the popped one.
    report(route->kind == RouterEventType::push ? pages.getLastPageInfo() : route->page);
}

void PageScrollDataProcessor::report(std::shared_ptr<PageInfoData> page) {
    if (m_scrollUs == 0 && m_jankUs == 0) return;
    auto totals = std::make_shared<ScrollUploadData>(std::move(page));
    // Dividing the sum loses less than dividing each frame: three frames of 16666 make 49998, so
    // 49 ms instead of 48.
    totals->scrollTimeMs = m_scrollUs / 1000;
    totals->jankTimeMs = m_jankUs / 1000;
    m_scrollUs = 0;
    m_jankUs = 0;
    Performance::instance().dataCenter().push(totals);
}

}  // namespace ha
