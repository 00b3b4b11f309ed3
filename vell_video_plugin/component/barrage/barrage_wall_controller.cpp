/*
 * Keeps a time line and publishes bullets as it passes their show times. Ticks, appended bullets
 * and time line updates lead to tryFire, which collects what lies between showedTimeBefore and the
 * time line, and setValue hands the result to the listeners. updateSpeed, updateTimeLine and
 * append publish their changes with an empty waiting list, so bullets already handed over are not
 * offered again.
 */
#include "vell_video_plugin/component/barrage/barrage_wall_controller.h"

#include <algorithm>

namespace vell {

BarrageWallController::BarrageWallController() = default;

BarrageWallController::~BarrageWallController() = default;

toolkit::Task<void> BarrageWallController::initialize() {
    if (m_status.value() == InnerBarrageStatus::play) startTick();
    co_return;
}

void BarrageWallController::setValue(BarrageWallValue value) {
    m_value = std::move(value);
    // A listener may cancel itself or others, or dispose the controller: walk a
    // snapshot and skip the ones gone.
    const auto listeners = m_listeners;
    // The copied pointers keep a listener alive while it runs, even if it removes its own entry.
    const auto snapshot = listeners->items;
    for (const auto& entry : snapshot) {
        if (std::find(listeners->items.begin(), listeners->items.end(), entry) == listeners->items.end())
            continue;
        // Passes the member itself, so if a listener publishes a newer value, the ones after it
        // see the newer one.
        entry->second(m_value);
    }
}

toolkit::Subscription BarrageWallController::listen(ValueListener listener) {
    const auto id = m_listeners->nextId++;
    m_listeners->items.push_back(
        std::make_shared<std::pair<std::uint64_t, ValueListener>>(id, std::move(listener)));
    std::weak_ptr<Listeners> weak = m_listeners;
    return toolkit::Subscription([weak, id] {
        if (auto l = weak.lock()) std::erase_if(l->items, [id](const auto& e) { return e->first == id; });
    });
}

void BarrageWallController::play(std::optional<std::int64_t> timeLineMs) {
    m_status.setValue(InnerBarrageStatus::play);
    startTick();
    if (!timeLineMs) return;
    m_timeLine = timeLineMs;
    auto next = m_value;
    // Bullets up to this time count as shown: after play(5000) the next due one is at 5001 or
    // later.
    next.showedTimeBefore = *timeLineMs;
    setValue(std::move(next));
}

void BarrageWallController::pause() {
    m_tick.cancel();
    m_status.setValue(InnerBarrageStatus::pause);
}

void BarrageWallController::reset() {
    m_tick.cancel();
    // The cache belongs to the store being dropped: its bullets would come back at a
    // time line they no longer belong to.
    m_highLevelBullets.clear();
    BarrageWallValue fresh;
    fresh.size = m_value.size;
    fresh.factor = m_value.factor;
    setValue(std::move(fresh));
    m_timeLine = 0;
    m_status.setValue(InnerBarrageStatus::reset);
}

void BarrageWallController::updateSpeed(double factor) {
    auto next = m_value.withWaiting({});
    next.factor = factor;
    setValue(std::move(next));
}

void BarrageWallController::updateTimeLine(std::int64_t timeLineMs, bool playRequested) {
    m_timeLine = timeLineMs;
    if (!playRequested) return;
    auto next = m_value.withWaiting({});
    // Moving this mark along with the time line skips the bullets in between instead of firing
    // them late.
    next.showedTimeBefore = timeLineMs;
    setValue(std::move(next));
    tryFire();
}

void BarrageWallController::append(std::vector<Bullet> bullets, std::optional<std::int64_t> timeLineMs) {
    for (const auto& bullet : bullets) m_value.bullets->add(bullet);
    auto next = m_value.withWaiting({});
    next.size += static_cast<std::int64_t>(bullets.size());
    setValue(std::move(next));
    if (m_status.value() != InnerBarrageStatus::play) return;
    if (timeLineMs) m_timeLine = timeLineMs;
    const auto line = m_timeLine.value_or(0);
    if (m_value.showedTimeBefore > line) {
        // The time line went back (a seek): fire again from just before it.
        auto rewound = m_value;
        // With a time line of 3000 and showedTimeBefore at 8000, firing restarts from 2900, so
        // bullets from 2901 to 3000 are due at once.
        rewound.showedTimeBefore = line - 100;
        setValue(std::move(rewound));
    }
    tryFire();
}

void BarrageWallController::tryFire() {
    const auto line = m_timeLine.value_or(0);
    const auto* bucket = m_value.bullets->bucket(HashList::minuteOf(line));
    if (!bucket) return;
    std::vector<Bullet> due;
    for (const auto& bullet : *bucket) {
        // The bucket is ordered by show time: nothing after the time line is due.
        if (bullet.showTimeMs > line) break;
        // The lower bound is exclusive, so a bullet on the last mark does not fire twice: between
        // 4900 and 5000, one at 4900 is left out and one at 5000 is due.
        if (bullet.showTimeMs > m_value.showedTimeBefore) due.push_back(bullet);
    }
    // Cached bullets alone are reason enough to publish: the empty list gives the wall another
    // pass to place them.
    if (due.empty() && m_highLevelBullets.empty()) return;
    // Counted before the move empties due.
    const auto count = static_cast<std::int64_t>(due.size());
    auto next = m_value.withWaiting(std::move(due));
    next.showedTimeBefore = line;
    next.processedSize += count;
    setValue(std::move(next));
}

void BarrageWallController::startTick() {
    if (m_isDisposed || m_tick.isActive()) return;
    m_tick = toolkit::Timer::periodic(kTickMs, [this] {
        // setStatus can leave play without cancelling the timer, so the status is checked on each
        // tick.
        if (m_status.value() != InnerBarrageStatus::play) return;
        m_timeLine = m_timeLine.value_or(0) + kTickMs;
        tryFire();
    });
}

void BarrageWallController::dispose() {
    m_isDisposed = true;
    m_tick.cancel();
    // Emptying the shared list also makes a setValue loop in progress skip the remaining
    // listeners.
    m_listeners->items.clear();
}

}  // namespace vell
