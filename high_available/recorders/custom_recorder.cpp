/*
 * Copies each custom event into upload data and pushes it to the data centre at once, without
 * keeping any state of its own.
 */
#include "high_available/recorders/custom_recorder.h"

#include "high_available/performance.h"
#include "high_available/upload_data.h"

namespace ha {

CustomRecorder::CustomRecorder() : BaseRecorder({typeid(CustomEvent)}) {}

void CustomRecorder::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    if (const auto* custom = dynamic_cast<const CustomEvent*>(event.get())) {
        Performance::instance().dataCenter().push(std::make_shared<CustomUploadData>(*custom));
    }
}

}  // namespace ha
