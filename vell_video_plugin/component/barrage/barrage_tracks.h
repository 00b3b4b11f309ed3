#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace vell {

// How far a bullet has moved and how wide it is: its track takes a new bullet once it
// has moved clear of the start by a small gap.
struct BulletPos {
    double distance = 0.0;
    double width = 0.0;
    bool released = false;

    bool hasExtraSpace() const { return distance - width > 8.0; }
};

// The horizontal tracks of a danmaku layer: how many fit, which are taken, and each
// track's start delay. Occupancy is one 64-bit word.
class BarrageTracks {
public:
    static constexpr int kMaxChannels = 63;

    explicit BarrageTracks(std::uint32_t seed = std::random_device{}()) : m_random(seed) {}

    // Counts the tracks a layer of `safeHeight` pixels holds and draws a start delay
    // for each new track index; delays drawn earlier stay in force.
    void compute(int safeHeight, int trackHeight);
    bool computed() const { return m_totalChannels.has_value(); }

    // A free track, now taken, or none when every probed track is busy.
    std::optional<int> nextChannel();
    // Frees the tracks whose last bullet has moved clear (all of them when forced).
    void releaseChannels(bool force);
    // Records the bullet launched last on a track.
    void launch(int track, std::shared_ptr<BulletPos> pos);

    int delayOf(int track) const { return m_channelDelays.at(static_cast<std::size_t>(track)); }
    // A random integer in [0, bound).
    int randomBelow(int bound);

    int totalChannels() const { return m_totalChannels.value_or(0); }
    std::uint64_t channelMask() const { return m_channelMask; }
    std::uint64_t usedChannel() const { return m_usedChannel; }
    void setUsedChannel(std::uint64_t used) { m_usedChannel = used; }
    const std::vector<int>& channelDelays() const { return m_channelDelays; }

private:
    std::mt19937 m_random;
    std::optional<int> m_totalChannels;
    std::uint64_t m_channelMask = 0;
    std::uint64_t m_usedChannel = 0;
    std::vector<int> m_channelDelays;
    // In the order the tracks were first used, as the release walks them.
    std::vector<std::pair<int, std::shared_ptr<BulletPos>>> m_channelPositions;
};

}  // namespace vell
