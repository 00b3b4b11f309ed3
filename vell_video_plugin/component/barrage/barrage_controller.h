#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/task.h"
#include "vell_video_plugin/component/barrage/barrage_show_config.h"
#include "vell_video_plugin/component/barrage/barrage_wall_controller.h"
#include "vell_video_plugin/component/foundation/zenta_controller_register.h"

namespace vell {

// Per player, given at creation.
struct BarrageConfig {
    int maxBulletHeight = 25;
    std::optional<bool> barrageSwitch;
};

enum class BarrageStatus { pause = 0, play = 1, reset = 2 };

// One danmaku item as a host hands it over. The user's own comment is shown whatever
// its level says: it must find a track.
struct BarrageItem {
    std::int64_t showTimeMs = 0;
    std::string text;
    BarrageLevel level = BarrageLevel::low;
    bool isSelf = false;

    Bullet toBullet() const { return {showTimeMs, isSelf ? BarrageLevel::high : level, text}; }
    bool operator==(const BarrageItem&) const = default;
};

struct BarrageState {
    std::vector<BarrageItem> barrages;
    std::optional<BarrageStatus> barrageStatus;
    std::optional<std::int64_t> seekPos;
    std::optional<std::int64_t> timeLine;
    std::optional<bool> needPlay;
    double speed = 1.0;
    std::optional<double> alpha;
    std::optional<std::int64_t> duration;  // whole seconds
    std::optional<BarrageShowConfig> showConfig;
};

struct BarrageEvent {
    std::optional<BarrageState> model;
    std::string barrageEventId;
    std::int64_t attachId = 0;
};

// Makes a player's wall controller; an empty factory restores the kit's own.
using BarrageWallFactory = std::function<std::unique_ptr<BarrageWallController>(const BarrageConfig&)>;
void setBarrageWallFactory(BarrageWallFactory factory);

// A player's danmaku: its state, its wall, and the events its views listen to.
class BarrageController : public ZentaBaseController {
public:
    using Listener = std::function<void(const BarrageEvent&)>;

    explicit BarrageController(BarrageConfig config);
    ~BarrageController() override;

    // Listeners run inside sendEvent; an empty kind listens to every event.
    std::uint64_t on(std::string eventKind, Listener listener);
    void off(std::uint64_t id);
    void sendEvent(const BarrageEvent& event);

    void attachController(std::int64_t id);
    void detachController(std::int64_t id);
    void resetBarrage();
    void updatePlayStatus();
    void playBarrage();
    void pauseBarrage();
    void setPlaySpeed(double speed);
    void handleSeek(std::int64_t positionMs, bool playing);
    void updateTimeLine(std::optional<std::int64_t> positionMs, std::int64_t durationSeconds);
    void changeAlpha(double alpha);
    bool canPlay() const;
    bool isBarrageEnable() const;
    [[nodiscard]] toolkit::Task<void> checkNeedRequest();
    std::optional<BarrageShowConfig> getBarrageShowConfig() const;

    const BarrageConfig& barrageConfig() const { return m_config; }
    const BarrageState& barrageState() const { return m_state; }
    BarrageWallController* barrageWallController() const { return m_wall.get(); }
    const std::vector<std::int64_t>& attachedIds() const { return m_attachedIds; }

private:
    BarrageConfig m_config;
    BarrageState m_state;
    std::unique_ptr<BarrageWallController> m_wall;
    std::vector<std::int64_t> m_attachedIds;
    std::uint64_t m_nextListener = 1;
    std::vector<std::pair<std::uint64_t, std::pair<std::string, Listener>>> m_listeners;
};

}  // namespace vell
