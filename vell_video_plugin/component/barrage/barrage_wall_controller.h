#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "toolkit/async/subscription.h"
#include "toolkit/async/task.h"
#include "toolkit/async/value_notifier.h"
#include "toolkit/time/clock.h"
#include "vell_video_plugin/component/barrage/barrage_wall_value.h"

namespace vell {

enum class InnerBarrageStatus { play = 0, pause = 1, reset = 3 };

// A player's danmaku store and clock: keeps every appended bullet by minute and, as
// the time line moves, publishes the ones that are due for the wall view to place.
// Every published value reaches the listeners, even one equal to the last. The
// operations are virtual so that a test can stand in for the wall.
class BarrageWallController {
public:
    using ValueListener = std::function<void(const BarrageWallValue&)>;
    // While playing, the wall's own time line moves by this much per tick, so that
    // bullets keep coming between the player's reports.
    static constexpr std::int64_t kTickMs = 100;

    BarrageWallController();
    BarrageWallController(const BarrageWallController&) = delete;
    BarrageWallController& operator=(const BarrageWallController&) = delete;
    virtual ~BarrageWallController();

    [[nodiscard]] toolkit::Task<void> initialize();
    virtual void play(std::optional<std::int64_t> timeLineMs = std::nullopt);
    virtual void pause();
    virtual void reset();
    virtual void updateSpeed(double factor);
    virtual void updateTimeLine(std::int64_t timeLineMs, bool playRequested);
    // While playing the time line is needed; without one the wall's own is used.
    virtual void append(std::vector<Bullet> bullets, std::optional<std::int64_t> timeLineMs);
    virtual void enable() { m_enabled.setValue(true); }
    virtual void disable() { m_enabled.setValue(false); }
    virtual bool isEnabled() const { return m_enabled.value(); }
    // Sets the status alone, without any other effect on the wall.
    virtual void setStatus(InnerBarrageStatus status) { m_status.setValue(status); }
    virtual InnerBarrageStatus status() const { return m_status.value(); }
    virtual std::optional<std::int64_t> timeLine() const { return m_timeLine; }
    virtual std::size_t bulletCount() const { return m_value.bullets->count(); }
    virtual std::size_t highLevelBulletCount() const { return m_highLevelBullets.size(); }
    virtual void dispose();

    const BarrageWallValue& value() const { return m_value; }
    void setValue(BarrageWallValue value);
    toolkit::Subscription listen(ValueListener listener);
    toolkit::ValueNotifier<bool>& enabledNotifier() { return m_enabled; }
    toolkit::ValueNotifier<InnerBarrageStatus>& statusNotifier() { return m_status; }
    // High-level bullets that found no free track; the next placement takes them first.
    std::vector<Bullet> takeHighLevelBullets() { return std::exchange(m_highLevelBullets, {}); }
    void cacheHighLevelBullet(Bullet bullet) { m_highLevelBullets.push_back(std::move(bullet)); }
    const std::vector<Bullet>& highLevelBullets() const { return m_highLevelBullets; }
    bool isDisposed() const { return m_isDisposed; }
    bool isTicking() const { return m_tick.isActive(); }

private:
    // Publishes the bullets of the current minute that are due, if any (or if cached
    // high-level bullets wait for a track).
    void tryFire();
    void startTick();

    BarrageWallValue m_value;
    std::optional<std::int64_t> m_timeLine = 0;
    toolkit::ValueNotifier<bool> m_enabled{true};
    toolkit::ValueNotifier<InnerBarrageStatus> m_status{InnerBarrageStatus::play};
    std::vector<Bullet> m_highLevelBullets;
    bool m_isDisposed = false;
    struct Listeners {
        std::uint64_t nextId = 1;
        std::vector<std::shared_ptr<std::pair<std::uint64_t, ValueListener>>> items;
    };
    // Shared with the subscriptions, which may be cancelled after the controller went.
    std::shared_ptr<Listeners> m_listeners = std::make_shared<Listeners>();
    toolkit::ScopedTimer m_tick;
};

}  // namespace vell
