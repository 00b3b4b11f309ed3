#include "high_available/recorders/exception_recorder.h"

#include "high_available/performance.h"
#include "high_available/upload_data.h"

namespace ha {

ExceptionRecorder::ExceptionRecorder() : BaseRecorder({typeid(ExceptionEvent), typeid(RouterEvent)}) {}

void ExceptionRecorder::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    if (const auto* error = dynamic_cast<const ExceptionEvent*>(event.get())) {
        Performance::instance().dataCenter().push(
            std::make_shared<ExceptionUploadData>(error->message, error->stack, error->type));
    }
}

}  // namespace ha
