#pragma once

#include "high_available/stages.h"

namespace ha {

// Errors reported to the monitor leave as error records.
class ExceptionRecorder : public BaseRecorder {
public:
    ExceptionRecorder();
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;
};

}  // namespace ha
