#pragma once

#include <QSize>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "high_available/upload_data.h"

namespace ha {

// Frames a frame of this length kept from being drawn at the display's rate.
std::int64_t droppedFrames(std::int64_t durationUs, std::int64_t frameIntervalUs);
// Frames per second as if the display ran at 60 Hz, over frame durations in µs; none
// for no frames.
std::optional<double> calFps(const std::vector<std::int64_t>& durationsUs, std::int64_t frameIntervalUs);
// Whether any scrollable present in both has moved.
bool isScrollByOffset(const std::optional<ScrollOffsets>& a, const std::optional<ScrollOffsets>& b);
// A scrollable counts only when it is at least a quarter of the window both ways.
bool tooSmall(QSize rootSize, QSize viewportSize);

// A histogram of dropped frames per frame, 0 to 11.
class FrameBucket {
public:
    static constexpr int kSize = 12;
    // Outside 0 to 11 reads give none and writes do nothing.
    std::optional<int> get(int index) const;
    void set(int index, int value);
    void add(int index);
    bool isEmpty() const;
    std::string toString() const;

private:
    std::array<int, kSize> m_counts{};
};

}  // namespace ha
