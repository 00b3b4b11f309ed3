/*
 * Clears the stored page records from the data centre on every route event, whatever its kind.
 */
#include "high_available/recorders/data_controller.h"

#include "high_available/performance.h"

namespace ha {

DataController::DataController() : BaseRecorder({typeid(RouterEvent)}) {}

void DataController::onReceivedEvent(const std::shared_ptr<BaseEvent>&) {
    Performance::instance().dataCenter().clear({typeid(PageInfoData)});
}

}  // namespace ha
