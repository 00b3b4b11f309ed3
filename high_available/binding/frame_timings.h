#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "high_available/frame/frame_data.h"

namespace ha {

// The toolkit's frame-timings callback: the binding reports each frame's timing, and
// registered callbacks receive them in batches, at most once a second.
class FrameTimings {
public:
    using Callback = std::function<void(const std::vector<FrameTiming>&)>;
    static constexpr std::int64_t kBatchIntervalMs = 1000;

    static FrameTimings& instance();

    int addTimingsCallback(Callback callback);
    void removeTimingsCallback(int id);

    // One frame drawn; hands the batch over once a second has passed since the last.
    void report(FrameTiming timing);

private:
    std::map<int, Callback> m_callbacks;
    int m_nextId = 0;
    std::vector<FrameTiming> m_batch;
    std::int64_t m_batchStartMs = -1;
};

}  // namespace ha
