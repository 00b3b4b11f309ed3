/*
 * Turns frame durations and timing batches from the data centre into jank windows, frame-rate
 * samples and a histogram of dropped frames for the current page. Each processor keeps its own
 * window or buffer and pushes its results back into the same data centre, so a result can in turn
 * be the input of another processor. The frame interval and the current page are read from the
 * Performance singleton at the time an item is handled.
 */
#include "high_available/processors/frame_processors.h"

#include <algorithm>

#include "high_available/performance.h"
#include "toolkit/time/clock.h"

namespace ha {
namespace {

std::int64_t frameInterval() {
    return Performance::instance().frameIntervalUs();
}

void push(std::shared_ptr<BaseData> item) {
    Performance::instance().dataCenter().push(item);
}

}  // namespace

JankProcessor::JankProcessor() : BaseProcessor({typeid(FrameData)}) {}

void JankProcessor::process(const std::shared_ptr<BaseData>& item) {
    auto frame = std::dynamic_pointer_cast<FrameData>(item);
    if (!frame) return;
    // The push comes before the window logic, so a slow frame yields its own jank item whether or
    // not its window ever closes.
    if (frame->durationUs > kJankUs) {
        m_jank = true;
        push(std::make_shared<JankData>(frame->durationUs));
    }
    // Tested before the current frame is added, so the fast frame that closes a window is not part
    // of it. With an interval of 16666, frames of 40000, 40000 and 30000 add up to 110000, and a
    // following frame of 10000 closes the window over those three. A single frame of 150000 needs
    // one more frame in the buffer before the window can close.
    if (m_accumulatedUs > kWindowUs && frame->durationUs < frameInterval() && m_buffer.size() >= 2) {
        m_accumulatedUs = 0;
        m_jank = false;
        std::vector<std::int64_t> durations;
        for (const auto& f : m_buffer)
            if (f->durationUs > 0) durations.push_back(f->durationUs);
        auto jank = std::make_shared<JankUploadData>();
        jank->fps = calFps(durations, frameInterval()).value_or(0.0);
        jank->startOffsets = m_buffer.front()->offsets;
        jank->endOffsets = m_buffer.back()->offsets;
        m_buffer.clear();
        push(jank);
    }
    // Once the window is open, fast frames count towards it as well. The frame that opened it is
    // included because the flag was set above.
    if (m_jank) {
        m_accumulatedUs += frame->durationUs;
        m_buffer.push_back(frame);
    }
}

FrameFpsProcessor::FrameFpsProcessor() : BaseProcessor({typeid(FrameTimingData)}) {}

void FrameFpsProcessor::process(const std::shared_ptr<BaseData>& item) {
    auto timings = std::dynamic_pointer_cast<FrameTimingData>(item);
    if (!timings) return;
    m_buffer.push_back(timings);
    const std::int64_t now = toolkit::Clock::nowMs();
    // The first batch is evaluated at once; later ones gather in the buffer. After a sample at
    // 5000, a batch at 6000 still waits and one at 6001 is evaluated with it.
    if (m_lastSampleMs && now - *m_lastSampleMs <= 1000) return;
    m_lastSampleMs = now;
    std::vector<std::int64_t> durations;
    bool scrolled = false;
    for (const auto& batch : m_buffer) {
        // The longer phase stands for the frame, not the sum: build 5000 and raster 9000 count as
        // 9000.
        for (const auto& t : batch->timings) durations.push_back(std::max(t.buildUs, t.rasterUs));
        scrolled = scrolled || isScrollByOffset(batch->startOffsets, batch->endOffsets);
    }
    m_buffer.clear();
    const auto fps = calFps(durations, frameInterval());
    // No frames make no rate: a sample without one would only carry a made-up value.
    if (!fps) return;
    auto sample = std::make_shared<FrameFpsUploadData>();
    sample->fps = *fps;
    sample->scrolling = scrolled;
    push(sample);
}

FpsProcessor::FpsProcessor() : BaseProcessor({typeid(FrameData)}) {}

void FpsProcessor::process(const std::shared_ptr<BaseData>& item) {
    const std::int64_t now = toolkit::Clock::nowMs();
    m_buffer.push_back(item);
    if (!m_windowStartMs) {
        m_windowStartMs = now;
        return;
    }
    // Only an incoming item can end the window, so it stays open while no frames arrive.
    if (now - *m_windowStartMs <= 1000) return;
    m_windowStartMs = now;
    m_buffer.clear();
    push(std::make_shared<FpsUploadData>());
}

FrameFpsNewProcessor::FrameFpsNewProcessor() : BaseProcessor({typeid(FrameTimingDataNew)}) {}

void FrameFpsNewProcessor::process(const std::shared_ptr<BaseData>&) {
    push(std::make_shared<FrameFpsNewUploadData>());
}

FrameDataProcessor::FrameDataProcessor() : BaseProcessor({typeid(RawFrameData)}) {}

void FrameDataProcessor::process(const std::shared_ptr<BaseData>& item) {
    auto frame = std::dynamic_pointer_cast<RawFrameData>(item);
    if (!frame) return;
    auto current = Performance::instance().pageInfoCenter().getCurPageInfo();
    if (!current) return;
    if (!m_page) m_page = current;
    // Pages are compared by record, not by id. The first frame on another record reports the old
    // page and resets the counts before it is counted itself. Dropping the previous offsets keeps
    // positions of two pages from being compared.
    if (current != m_page) {
        push(std::make_shared<FrameBucketUploadData>(m_page));
        m_page = current;
        m_all = {};
        m_scrolling = {};
        m_previous.reset();
    }
    // The last bucket, 11, takes frames with 11 or more drops; 40 drops land there too.
    const int bucket =
        static_cast<int>(std::min<std::int64_t>(droppedFrames(frame->durationUs, frameInterval()), 11));
    m_all.add(bucket);
    if (isScrollByOffset(m_previous, frame->offsets)) m_scrolling.add(bucket);
    m_previous = frame->offsets;
}

}  // namespace ha
