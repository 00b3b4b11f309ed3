#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "high_available/frame/frame_data.h"
#include "high_available/frame/frame_math.h"
#include "high_available/stages.h"

namespace ha {

// Opens a jank window at a frame longer than two frame intervals and closes it, as one
// "fpsblock" worth of data, at the first fast frame once it has lasted over 100 ms.
class JankProcessor : public BaseProcessor {
public:
    static constexpr std::int64_t kJankUs = 33333;
    static constexpr std::int64_t kWindowUs = 100000;

    JankProcessor();
    void process(const std::shared_ptr<BaseData>& item) override;

private:
    bool m_jank = false;
    std::int64_t m_accumulatedUs = 0;
    std::vector<std::shared_ptr<FrameData>> m_buffer;
};

// One frame-rate sample per second of the toolkit's frame timings.
class FrameFpsProcessor : public BaseProcessor {
public:
    FrameFpsProcessor();
    void process(const std::shared_ptr<BaseData>& item) override;

private:
    std::vector<std::shared_ptr<FrameTimingData>> m_buffer;
    std::optional<std::int64_t> m_lastSampleMs;
};

// Marks each second of touched frames.
class FpsProcessor : public BaseProcessor {
public:
    FpsProcessor();
    void process(const std::shared_ptr<BaseData>& item) override;

private:
    std::vector<std::shared_ptr<BaseData>> m_buffer;
    std::optional<std::int64_t> m_windowStartMs;
};

class FrameFpsNewProcessor : public BaseProcessor {
public:
    FrameFpsNewProcessor();
    void process(const std::shared_ptr<BaseData>& item) override;
};

// A histogram of dropped frames per page, all frames and scrolling ones; it stays in
// the monitor.
class FrameDataProcessor : public BaseProcessor {
public:
    FrameDataProcessor();
    void process(const std::shared_ptr<BaseData>& item) override;
    const FrameBucket& allFrames() const { return m_all; }
    const FrameBucket& scrollingFrames() const { return m_scrolling; }

private:
    FrameBucket m_all;
    FrameBucket m_scrolling;
    std::shared_ptr<PageInfoData> m_page;
    std::optional<ScrollOffsets> m_previous;
};

}  // namespace ha
