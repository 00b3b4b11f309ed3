#pragma once

#include "high_available/stages.h"

namespace ha {

// Page records are kept only until the next page change.
class DataController : public BaseRecorder {
public:
    DataController();
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;
};

}  // namespace ha
