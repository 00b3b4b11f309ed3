#pragma once

#include "high_available/stages.h"

namespace ha {

// Each page push is a page view of the new page.
class PageRecorder : public BaseRecorder {
public:
    PageRecorder();
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;
};

}  // namespace ha
