#pragma once

#include "high_available/stages.h"

namespace ha {

// Business records of the app become upload data of the current page.
class CustomRecorder : public BaseRecorder {
public:
    CustomRecorder();
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;
};

}  // namespace ha
