#include "high_available/recorders/page_recorder.h"

#include "high_available/performance.h"
#include "high_available/upload_data.h"

namespace ha {

PageRecorder::PageRecorder()
    : BaseRecorder({typeid(RouterEvent), typeid(ContainerEvent), typeid(ContainerLifeCycleEvent)}) {}

void PageRecorder::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    const auto* route = dynamic_cast<const RouterEvent*>(event.get());
    if (!route || route->kind != RouterEventType::push) return;
    // The page stack has already taken the push: the current page is the new one.
    Performance::instance().dataCenter().push(std::make_shared<PageUpdateData>());
}

}  // namespace ha
