/*
 * Hands out tracks as bits of one word: compute sizes the mask, nextChannel sets a bit, launch
 * records the bullet riding there, and releaseChannels clears the bit once that bullet has moved
 * clear. compute has to run first, since nextChannel finds nothing while no tracks are counted.
 */
#include "vell_video_plugin/component/barrage/barrage_tracks.h"

#include <algorithm>

namespace vell {

namespace {

std::uint64_t bit(int track) {
    return std::uint64_t{1} << track;
}

}  // namespace

int BarrageTracks::randomBelow(int bound) {
    if (bound <= 1) return 0;
    return std::uniform_int_distribution<int>(0, bound - 1)(m_random);
}

void BarrageTracks::compute(int safeHeight, int trackHeight) {
    // Track indexes run from 0 to the count inclusive, so 63 is the most one word holds.
    const int total = std::clamp(std::max(safeHeight, 0) / std::max(trackHeight, 1), 0, kMaxChannels);
    m_totalChannels = total;
    // Four tracks give (2 << 4) - 1 = 31, bits 0 to 4, matching the inclusive index range.
    m_channelMask = total >= kMaxChannels ? ~std::uint64_t{0} : (std::uint64_t{2} << total) - 1;
    for (int i = 0; i <= total; ++i) m_channelDelays.push_back(randomBelow(3000));
}

std::optional<int> BarrageTracks::nextChannel() {
    if (m_usedChannel == m_channelMask) return std::nullopt;
    const int total = totalChannels();
    // With fewer than two tracks there is no range to start at random from.
    int i = total < 2 ? 0 : randomBelow(total - 1);
    // With a total of 4 and a start at 2, the probes visit 2, 3, 4 and 0.
    for (int probe = 0; probe < total; ++probe) {
        if ((m_usedChannel & bit(i)) == 0) {
            m_usedChannel |= bit(i);
            return i;
        }
        i = i < total ? i + 1 : 0;
    }
    return std::nullopt;
}

void BarrageTracks::releaseChannels(bool force) {
    for (auto& [track, pos] : m_channelPositions) {
        if (!pos->released && (force || pos->hasExtraSpace())) {
            pos->released = true;
            m_usedChannel &= ~bit(track);
        } else if (pos->released && force) {
            // Forcing also clears a bit taken again after its recorded bullet was released.
            m_usedChannel &= ~bit(track);
        }
    }
}

void BarrageTracks::launch(int track, std::shared_ptr<BulletPos> pos) {
    for (auto& entry : m_channelPositions)
        if (entry.first == track) {
            // The latest bullet alone decides when its track is free.
            entry.second = std::move(pos);
            return;
        }
    m_channelPositions.emplace_back(track, std::move(pos));
}

}  // namespace vell
