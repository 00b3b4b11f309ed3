#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "high_available/base_data.h"
#include "high_available/upload_data.h"

namespace ha {

// How long the toolkit took for one frame, as its frame-timings callback reports it.
struct FrameTiming {
    std::int64_t buildUs = 0;
    std::int64_t rasterUs = 0;
};

// Every frame, touched or not.
struct RawFrameData : BaseData {
    RawFrameData(std::int64_t durationUs_, std::optional<ScrollOffsets> offsets_)
        : durationUs(durationUs_), offsets(std::move(offsets_)) {}
    std::int64_t durationUs;
    std::optional<ScrollOffsets> offsets;
};

// A frame after the user touched the page.
struct FrameData : BaseData {
    FrameData(std::int64_t durationUs_, std::optional<ScrollOffsets> offsets_)
        : durationUs(durationUs_), offsets(std::move(offsets_)) {}
    std::int64_t durationUs;
    std::optional<ScrollOffsets> offsets;
};

struct JankData : BaseData {
    explicit JankData(std::int64_t durationUs_) : durationUs(durationUs_) {}
    std::int64_t durationUs;
};

// A touched frame in which a tracked scrollable moved.
struct ScrollData : BaseData {
    explicit ScrollData(std::int64_t durationUs_) : durationUs(durationUs_) {}
    std::int64_t durationUs;
};

struct FrameTimingData : BaseData {
    FrameTimingData(std::vector<FrameTiming> timings_, std::optional<ScrollOffsets> start_,
                    std::optional<ScrollOffsets> end_)
        : timings(std::move(timings_)), startOffsets(std::move(start_)), endOffsets(std::move(end_)) {}
    std::vector<FrameTiming> timings;
    std::optional<ScrollOffsets> startOffsets;
    std::optional<ScrollOffsets> endOffsets;
};

struct FrameTimingDataNew : BaseData {
    FrameTimingDataNew(double fps_, std::optional<ScrollOffsets> start_, std::optional<ScrollOffsets> end_)
        : fps(fps_), startOffsets(std::move(start_)), endOffsets(std::move(end_)) {}
    double fps;
    std::optional<ScrollOffsets> startOffsets;
    std::optional<ScrollOffsets> endOffsets;
};

}  // namespace ha
