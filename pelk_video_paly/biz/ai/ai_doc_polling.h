#pragma once

#include <cstdint>
#include <string>

#include "pelk_video_paly/store/app_store.h"

namespace pelk {

// One polling cycle of the AI summary's running tasks: arms the process's one polling
// timer for the longest gap the service asked for among them; when it fires with the
// summary tab open, asks for their results, takes them in and goes on with the next
// cycle. A failing result request ends polling and reaches the uncaught-error handler.
struct PollingDocTaskAction {
    std::string fid;
    std::int64_t startMs = 0;  // when the flow that started polling began
    bool isFirstPolling = false;

    void operator()(AppStore& store) const;
};

// Stops polling: the armed timer, if any, never fires.
void cancelAIDocPolling();
bool isAIDocPollingArmed();

}  // namespace pelk
