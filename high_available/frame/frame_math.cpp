/*
 * Turns frame durations in microseconds into dropped-frame counts and a rate scaled to 60, and
 * compares scroll positions and viewport sizes. calFps builds on droppedFrames; the other free
 * functions stand alone and keep no state. FrameBucket holds one counter per index, and its bounds
 * checks sit in get and set, which add goes through.
 */
#include "high_available/frame/frame_math.h"

#include <numeric>

namespace ha {

// The division truncates: with an interval of 16666, a frame of 16666 gives 0, 16667 gives 1 and
// 50000 gives 3. An interval of zero or less gives 0 and never reaches the division.
std::int64_t droppedFrames(std::int64_t durationUs, std::int64_t frameIntervalUs) {
    if (frameIntervalUs <= 0 || durationUs <= frameIntervalUs) return 0;
    return durationUs / frameIntervalUs;
}

// Frames of 16000 and 50000 at an interval of 16666 drop 0 and 3, so the result is 2 * 60 / (2 +
// 3) = 24.
std::optional<double> calFps(const std::vector<std::int64_t>& durationsUs, std::int64_t frameIntervalUs) {
    std::int64_t dropped = 0;
    for (const auto d : durationsUs) dropped += droppedFrames(d, frameIntervalUs);
    const auto n = static_cast<std::int64_t>(durationsUs.size());
    if (n + dropped == 0) return std::nullopt;
    return static_cast<double>(n) * 60.0 / static_cast<double>(n + dropped);
}

// Differing sizes count as no scroll, since the tracked set itself changed.
bool isScrollByOffset(const std::optional<ScrollOffsets>& a, const std::optional<ScrollOffsets>& b) {
    if (!a || !b || a->size() != b->size()) return false;
    for (const auto& [id, position] : *a) {
        const auto other = b->find(id);
        if (other != b->end() && other->second != position) return true;
    }
    return false;
}

bool tooSmall(QSize rootSize, QSize viewportSize) {
    if (rootSize.width() == 0 || rootSize.height() == 0 || viewportSize.width() == 0 ||
        viewportSize.height() == 0)
        return true;
    // Multiplying avoids rounding: in a window 800 wide, 200 passes and 199 is too small.
    return viewportSize.width() * 4 < rootSize.width() || viewportSize.height() * 4 < rootSize.height();
}

std::optional<int> FrameBucket::get(int index) const {
    if (index < 0 || index >= kSize) return std::nullopt;
    return m_counts[static_cast<std::size_t>(index)];
}

void FrameBucket::set(int index, int value) {
    if (index < 0 || index >= kSize) return;
    m_counts[static_cast<std::size_t>(index)] = value;
}

void FrameBucket::add(int index) {
    if (const auto current = get(index)) set(index, *current + 1);
}

bool FrameBucket::isEmpty() const {
    return std::accumulate(m_counts.begin(), m_counts.end(), 0) == 0;
}

std::string FrameBucket::toString() const {
    std::string out = "[";
    for (int i = 0; i < kSize; ++i) {
        if (i > 0) out += ",";
        out += std::to_string(m_counts[static_cast<std::size_t>(i)]);
    }
    return out + "]";
}

}  // namespace ha
