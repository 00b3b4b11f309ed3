/*
 * Takes the place of a barrage wall in tests: commands are logged as text in the order they come,
 * and queries answer from public fields that a test can also set beforehand.
 */
#pragma once

#include <string>
#include <vector>

#include "vell_video_plugin/component/barrage/barrage_wall_controller.h"

namespace testkit {

// A wall that records what the danmaku controller asks of it.
class RecordingBarrageWall : public vell::BarrageWallController {
public:
    // Filled by play, pause, reset, updateSpeed, updateTimeLine, append and dispose; enable,
    // disable and setStatus change their field without a log entry.
    std::vector<std::string> calls;
    vell::InnerBarrageStatus currentStatus = vell::InnerBarrageStatus::play;
    std::optional<std::int64_t> line = 0;
    std::size_t bullets = 0;
    // No method here writes it; a test sets it to choose the answer of highLevelBulletCount.
    std::size_t highLevel = 0;
    bool enabled = true;

    void play(std::optional<std::int64_t> t) override {
        // Asks whether a time is present, not whether it is nonzero: 0 is logged as "play 0". The
        // time line stays as it was.
        calls.push_back(t ? "play " + std::to_string(*t) : "play");
        currentStatus = vell::InnerBarrageStatus::play;
    }
    void pause() override {
        calls.push_back("pause");
        currentStatus = vell::InnerBarrageStatus::pause;
    }
    void reset() override {
        calls.push_back("reset");
        currentStatus = vell::InnerBarrageStatus::reset;
    }
    // std::to_string writes six decimals, so 1.5 is logged as "updateSpeed 1.500000".
    void updateSpeed(double f) override { calls.push_back("updateSpeed " + std::to_string(f)); }
    void updateTimeLine(std::int64_t t, bool p) override {
        calls.push_back("updateTimeLine " + std::to_string(t) + (p ? " play" : " hold"));
        line = t;
    }
    void append(std::vector<vell::Bullet> b, std::optional<std::int64_t>) override {
        calls.push_back("append");
        bullets += b.size();
    }
    void enable() override { enabled = true; }
    void disable() override { enabled = false; }
    bool isEnabled() const override { return enabled; }
    void setStatus(vell::InnerBarrageStatus s) override { currentStatus = s; }
    vell::InnerBarrageStatus status() const override { return currentStatus; }
    std::optional<std::int64_t> timeLine() const override { return line; }
    std::size_t bulletCount() const override { return bullets; }
    std::size_t highLevelBulletCount() const override { return highLevel; }
    void dispose() override { calls.push_back("dispose"); }
};

}  // namespace testkit
