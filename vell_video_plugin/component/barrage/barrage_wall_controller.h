#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vell {

enum class BarrageLevel { low = 0, high = 1 };

// One danmaku item on the media time line.
struct Bullet {
    std::int64_t showTimeMs = 0;
    BarrageLevel level = BarrageLevel::low;
    std::string text;
    bool operator==(const Bullet&) const = default;
};

enum class InnerBarrageStatus { play = 0, pause = 1, reset = 3 };

// What the danmaku controller drives of a player's wall.
class BarrageWallController {
public:
    virtual ~BarrageWallController() = default;
    virtual void play(std::optional<std::int64_t> timeLineMs = std::nullopt) = 0;
    virtual void pause() = 0;
    virtual void reset() = 0;
    virtual void updateSpeed(double factor) = 0;
    virtual void updateTimeLine(std::int64_t timeLineMs, bool playRequested) = 0;
    virtual void append(std::vector<Bullet> bullets, std::optional<std::int64_t> timeLineMs) = 0;
    virtual void enable() = 0;
    virtual void disable() = 0;
    virtual bool isEnabled() const = 0;
    // Sets the status alone, without any other effect on the wall.
    virtual void setStatus(InnerBarrageStatus status) = 0;
    virtual InnerBarrageStatus status() const = 0;
    virtual std::optional<std::int64_t> timeLine() const = 0;
    virtual std::size_t bulletCount() const = 0;
    virtual std::size_t highLevelBulletCount() const = 0;
    virtual void dispose() = 0;
};

}  // namespace vell
